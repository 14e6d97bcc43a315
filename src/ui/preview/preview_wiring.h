#pragma once

#include "core/preview/preview_build.h"

class PreviewController;
class Shell;
class WorkCanvas;

// Makes the control panel's "プレビュー" (button and menu entry) play the
// current stored page on `canvas`, writing its phases with `writePhases`
// into the private working folder. The controller lives as long as the panel.
PreviewController* attachPreview(Shell& shell, WorkCanvas& canvas, PhaseFileWriter writePhases);
