# Precompiled Qt headers: most of a clean build is spent parsing the same Qt
# headers in every file. Each library gets one precompiled header; the test
# executables of a folder share one (every core test, every window test), since
# a test is a single file. CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off.
#
# ccache caches files built with them only when its sloppiness allows it;
# scripts/setup.sh sets CCACHE_SLOPPINESS=pch_defines,time_macros.

set(ZORV_PCH_CORE <QAbstractItemModel> <QHash> <QImage> <QList> <QObject> <QString> <QStringList> <QVariant>)
set(ZORV_PCH_GUI ${ZORV_PCH_CORE} <QApplication> <QBoxLayout> <QGridLayout> <QLabel> <QLineEdit> <QPainter>
    <QPushButton> <QTimer> <QTreeView> <QWidget>)

# The first test of a folder precompiles the headers; the others reuse its.
function(zorv_test_precompiled_headers target headers)
  get_property(base GLOBAL PROPERTY "ZORV_PCH_BASE_${headers}")
  if(base)
    target_precompile_headers(${target} REUSE_FROM ${base})
  else()
    target_precompile_headers(${target} PRIVATE <QtTest> ${${headers}})
    set_property(GLOBAL PROPERTY "ZORV_PCH_BASE_${headers}" ${target})
  endif()
endfunction()
