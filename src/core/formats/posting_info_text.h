#pragma once

#include "core/formats/outcome.h"
#include "core/model/posting_info.h"

#include <QByteArray>
#include <QString>

// The posting-information text file: nine lines in CP932, each ended by
// CR LF: login name, professional flag, magazine (professionals only), genre
// code of at least two digits, genre text (genre 99 only), title, comment,
// author name, author address.
[[nodiscard]] Outcome<QByteArray> postingInfoText(const PostingInfo& info);

// Writes that file anew at `path`, whole or not at all. Text that CP932
// cannot hold stops the write with a message naming the character.
[[nodiscard]] Status writePostingInfoText(const QString& path, const PostingInfo& info);
