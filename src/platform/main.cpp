// SPDX-License-Identifier: MIT
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/program.h"
#include "platform/x_display.h"

int main(int argc, char** argv) {
  // Without a display Qt would abort: say why in one line instead.
  const vz::DisplayCheck display = vz::check_display(argc, argv);
  if (!display.problem.empty()) {
    std::fprintf(stderr, "LK-Zolt: %s\n", display.problem.c_str());
    return EXIT_FAILURE;
  }
  std::vector<std::string> extra = display.qt_arguments;
  std::vector<char*> args(argv, argv + argc);
  for (std::string& a : extra) args.push_back(a.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  vz::Program::prepare_toolkit();
  QApplication app(count, args.data());
  std::unique_ptr<vz::GrayColormap> gray;
  if (display.gray_visual) gray = std::make_unique<vz::GrayColormap>(display.gray_visual);
  // WM_CLASS's second half and the Wayland app id: the desktop entry's name, so that
  // a desktop matches the windows with their menu entry and icon.
  QApplication::setApplicationName(QStringLiteral(VZ_APP_ID));
  QApplication::setDesktopFileName(QStringLiteral(VZ_APP_ID));
  vz::Program program(QApplication::arguments());
  program.start();
  return QApplication::exec();
}
