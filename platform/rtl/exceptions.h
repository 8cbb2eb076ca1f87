// The exception classes of the class library.
//
// Exception carries a message (bytes in the system ANSI code page) and answers its class
// name. Every class has its key function in the platform library, so that one type identity
// serves the whole process and exceptions are caught across library boundaries.
#pragma once

#include <exception>

#include "platform/rtl/types.h"

class KV_API Exception : public std::exception {
 public:
  explicit Exception(AnsiString message = {}, int helpContext = 0);
  ~Exception() override;
  const AnsiString& Message() const noexcept { return FMessage; }
  void SetMessage(AnsiString message) { FMessage = std::move(message); }
  int HelpContext() const noexcept { return FHelpContext; }
  virtual const char* ClassName() const noexcept;
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  AnsiString FMessage;
  int FHelpContext = 0;
};

// Declares an exception class whose name and base are the class library's.
#define KV_DECLARE_EXCEPTION(Name, Base)                                   \
  class KV_API Name : public Base {                                        \
   public:                                                                 \
    using Base::Base;                                                      \
    ~Name() override;                                                      \
    const char* ClassName() const noexcept override;                       \
  }
// Defines the out-of-line members declared by KV_DECLARE_EXCEPTION (in exactly one .cpp).
#define KV_DEFINE_EXCEPTION(Name)     \
  Name::~Name() = default;            \
  const char* Name::ClassName() const noexcept { return #Name; }

KV_DECLARE_EXCEPTION(EAbort, Exception);
KV_DECLARE_EXCEPTION(EConvertError, Exception);
KV_DECLARE_EXCEPTION(EVariantError, Exception);
KV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KV_DECLARE_EXCEPTION(EInvalidPointer, Exception);
KV_DECLARE_EXCEPTION(EListError, Exception);
KV_DECLARE_EXCEPTION(EStringListError, Exception);
KV_DECLARE_EXCEPTION(EStreamError, Exception);
KV_DECLARE_EXCEPTION(EFilerError, EStreamError);
KV_DECLARE_EXCEPTION(EReadError, EFilerError);
KV_DECLARE_EXCEPTION(EWriteError, EFilerError);
KV_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
KV_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KV_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KV_DECLARE_EXCEPTION(EParserError, Exception);
KV_DECLARE_EXCEPTION(EComponentError, Exception);
KV_DECLARE_EXCEPTION(EPropertyError, Exception);
KV_DECLARE_EXCEPTION(EPropertyConvertError, Exception);
KV_DECLARE_EXCEPTION(EOutOfResources, Exception);
KV_DECLARE_EXCEPTION(EResNotFound, Exception);
KV_DECLARE_EXCEPTION(EIntError, Exception);
KV_DECLARE_EXCEPTION(EDivByZero, EIntError);
KV_DECLARE_EXCEPTION(ERangeError, EIntError);
KV_DECLARE_EXCEPTION(EIntOverflow, EIntError);
KV_DECLARE_EXCEPTION(EMathError, Exception);
KV_DECLARE_EXCEPTION(EZeroDivide, EMathError);
KV_DECLARE_EXCEPTION(EOverflow, EMathError);
KV_DECLARE_EXCEPTION(ERegistryException, Exception);
KV_DECLARE_EXCEPTION(EIniFileException, Exception);
KV_DECLARE_EXCEPTION(EDatabaseError, Exception);
KV_DECLARE_EXCEPTION(ESocketConnectionError, Exception);

// An input/output failure with the operating system's error code.
class KV_API EInOutError : public Exception {
 public:
  explicit EInOutError(AnsiString message = {}, int errorCode = 0)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  ~EInOutError() override;
  const char* ClassName() const noexcept override;
  int ErrorCode = 0;
};

// A failed operating-system call with its error code (GetLastError).
class KV_API EOSError : public Exception {
 public:
  explicit EOSError(AnsiString message = {}, DWORD errorCode = 0)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  ~EOSError() override;
  const char* ClassName() const noexcept override;
  DWORD ErrorCode = 0;
};

class KV_API EWin32Error : public EOSError {
 public:
  using EOSError::EOSError;
  ~EWin32Error() override;
  const char* ClassName() const noexcept override;
};

// A failed automation call: the message, the failing HRESULT, source and help file.
class KV_API EOleError : public Exception {
 public:
  using Exception::Exception;
  ~EOleError() override;
  const char* ClassName() const noexcept override;
};

class KV_API EOleSysError : public EOleError {
 public:
  explicit EOleSysError(AnsiString message = {}, std::int32_t errorCode = 0)
      : EOleError(std::move(message)), ErrorCode(errorCode) {}
  ~EOleSysError() override;
  const char* ClassName() const noexcept override;
  std::int32_t ErrorCode = 0;
};

class KV_API EOleException : public EOleSysError {
 public:
  EOleException(AnsiString message = {}, std::int32_t errorCode = 0, AnsiString source = {},
                AnsiString helpFile = {})
      : EOleSysError(std::move(message), errorCode),
        Source(std::move(source)),
        HelpFile(std::move(helpFile)) {}
  ~EOleException() override;
  const char* ClassName() const noexcept override;
  AnsiString Source;
  AnsiString HelpFile;
};

// Raises EAbort with no message: the silent exception.
[[noreturn]] KV_API void Abort();
