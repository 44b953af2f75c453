// Headers that nearly every translation unit includes; parsed once per build.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
