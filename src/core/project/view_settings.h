#pragma once

struct ProgramFolder;

// What the author chose in the menu "表示", kept in the per-user settings
// file beside the publish settings, so the next start shows the same.

// Whether the canvas labels the regions with their numbers; on until the
// author turns it off.
[[nodiscard]] bool regionNumbersShown(const ProgramFolder& program);
void keepRegionNumbersShown(const ProgramFolder& program, bool shown);
