#pragma once

#include <QString>

#include <cstdint>

// Metadata of the work for the posting path, in its stored field order.
struct PostingInfo {
    QString title;
    QString loginName;
    std::uint8_t proFlag = 0;
    QString magazine;
    std::uint8_t genreCode = 0;
    QString genreOther;
    QString authorName;
    QString authorUrl;
    QString spare1;
    QString comment;
    QString spare2;
    QString spare3;
    QString spare4;
    QString spare5;
    QString spare6;

    friend bool operator==(const PostingInfo&, const PostingInfo&) = default;
};
