#pragma once

namespace quarnet {

// Whether charts may draw their long series on the graphics card: an OpenGL
// context can be made on this display (never on the headless platforms of
// tests and benchmarks), and drawing that way has not been switched off.
// Asked once; the answer is kept.
bool ChartsUseOpenGL();

// Switches drawing through OpenGL off (false) or back to what the display
// offers (true), for tests and benchmarks that compare the two ways.
void AllowChartOpenGL(bool allowed);

}  // namespace quarnet
