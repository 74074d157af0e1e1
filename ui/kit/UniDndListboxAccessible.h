#pragma once
// The rules list control as assistive technology sees it (AT-SPI on Linux):
// a list named by the page's title above it, one child per object with the
// row's text as name, its number as value, and the row's actions ("Press",
// "Increase", "Decrease") doing what the mouse does.

// Installs the accessibility factory once; the list control calls it.
void InstallListBoxAccessibility();
