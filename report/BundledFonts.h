#pragma once

namespace gascalc {

// The faces the document and the windows are laid out in (Liberation Sans
// and Serif) come with the system on Linux; a Windows installation brings
// them in a folder "fonts" beside the program. Makes the TrueType faces
// there known to the application, where there is such a folder. Call it
// once the GUI application exists, before anything is laid out.
void LoadFontsBesideProgram();

}  // namespace gascalc
