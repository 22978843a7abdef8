#pragma once

// Makes a plain QWidget that is a top-level window (the calculator's main
// window) read as a frame to assistive technology, as main windows do,
// rather than as Qt's default client area ("filler" over AT-SPI). Installing
// it again does nothing.
void InstallFrameAccessibility();
