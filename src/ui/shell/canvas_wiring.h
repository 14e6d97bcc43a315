#pragma once

class Shell;
class WorkCanvas;

// Places the work canvas in the "Work" window, lets the control panel's
// commands reach it and the frame's status bar follow it.
WorkCanvas* attachWorkCanvas(Shell& shell);
