#pragma once

class Shell;
class WorkCanvas;

// Places the work canvas in the "Work" window and lets the control panel's
// commands reach it.
WorkCanvas* attachWorkCanvas(Shell& shell);
