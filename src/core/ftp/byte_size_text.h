#pragma once

#include <QString>

// A size for the author: "512 B", "12.5 KB", "1.2 MB", "3.40 GB".
[[nodiscard]] QString byteSizeText(qint64 bytes);
