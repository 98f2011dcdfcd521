// The graph widget tests need a widget application.
#include <gtest/gtest.h>

#include <QApplication>

#include "server/Marshall.h"

int main(int argc, char** argv) {
  // Kept to the end of the process as the other fixtures keep theirs.
  new QApplication(argc, argv);
  CAppServer::Instance();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
