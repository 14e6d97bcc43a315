#pragma once

#include "core/formats/outcome.h"
#include "core/model/page.h"
#include "core/model/posting_info.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// The data entry: the binary form of a work inside a project package.
// Version 2 (signed) is what saving writes; version 1 has no posting
// information and is read only; the unsigned form is the exit backup's.
inline constexpr std::uint32_t kDataEntrySignatureV1 = 0x00A5A501;
inline constexpr std::uint32_t kDataEntrySignatureV2 = 0x00A5A502;

// A text field is stored with a 16-bit byte length.
inline constexpr qsizetype kMaxStoredTextBytes = 0xFFFF;

// What a data entry carries: the posting information and the stored pages.
struct WorkData {
    PostingInfo postingInfo;
    std::vector<Page> pages;

    friend bool operator==(const WorkData&, const WorkData&) = default;
};

enum class DataEntrySignature { Version2, None };

// Serialises `data`. Fails, naming the field, on text that CP932 cannot hold
// or that is longer than a 16-bit length can say.
[[nodiscard]] Outcome<QByteArray> encodeDataEntry(const WorkData& data, DataEntrySignature signature);

// Reads a version-1 or version-2 data entry, whose bytes after the last page
// are ignored, or an unsigned one, which must end with its last page. Anything
// else, or a record that runs past the end, fails with the reason in words.
[[nodiscard]] Outcome<WorkData> decodeDataEntry(const QByteArray& bytes);
