#pragma once

#include <QString>

// A name for an export folder and its property file: not empty, and made
// only of A-Z, a-z, 0-9, "-" and "_", so it is safe as a file name and in
// the page's HTML everywhere.
[[nodiscard]] bool isValidExportName(const QString& name);
