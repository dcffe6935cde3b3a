#include "ops/operation_table.h"

namespace kvl {

const OperationTable& Operations() {
  // One row per operation code the worker dispatches; each operation joins the table here
  // when it is built.
  static const OperationTable table{};
  return table;
}

}  // namespace kvl
