#pragma once

class QApplication;

// The program's texts are Japanese: ask for the gothic face earlier versions
// used and fall back to an installed Japanese gothic, so no text shows as
// boxes.
void useProgramFont(QApplication& app);
