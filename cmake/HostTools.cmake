# Tools the build itself runs on the build machine.
