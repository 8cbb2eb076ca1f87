// EDBEngineError: the database engine's exception, carrying the engine's list of errors.
//
// The module only reports it (the generator log's exception report lists each error with its
// number, code and message); it lives here until the database layer has a home of its own.
#pragma once

#include <vector>

#include "platform/rtl/exceptions.h"

// One error of the engine's list.
struct TDBError {
  Integer ErrorCode = 0;
  AnsiString Message;
};

class KV_API EDBEngineError : public EDatabaseError {
 public:
  explicit EDBEngineError(AnsiString message = {}, std::vector<TDBError> errors = {})
      : EDatabaseError(std::move(message)), FErrors(std::move(errors)) {}
  ~EDBEngineError() override;
  const char* ClassName() const noexcept override;

  int ErrorCount() const { return static_cast<int>(FErrors.size()); }
  // The error at a 0-based index.
  const TDBError& Errors(int index) const { return FErrors.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<TDBError> FErrors;
};
