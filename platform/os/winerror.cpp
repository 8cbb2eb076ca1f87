/*
 * Keeps a last-error code for each thread, translates errno values into Windows codes and turns
 * codes into English text. The three parts are not chained: ErrnoToWinError only returns its
 * answer, so a caller that wants GetLastError to report it must pass it to SetLastError.
 * SysErrorMessage works from its argument alone and does not read the stored code.
 */
#include "platform/os/winerror.h"

#include <cerrno>

namespace {
// Starts at ERROR_SUCCESS in each new thread and keeps its value until the same thread calls
// SetLastError again.
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD code) { tLastError = code; }

DWORD ErrnoToWinError(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EIO: return ERROR_WRITE_FAULT;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    // An errno without a case of its own still has to come out as a failure, so it becomes
    // ERROR_ACCESS_DENIED and not ERROR_SUCCESS.
    default: return ERROR_ACCESS_DENIED;
  }
}

AnsiString SysErrorMessage(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified";
    case ERROR_ACCESS_DENIED: return "Access is denied";
    case ERROR_INVALID_HANDLE: return "The handle is invalid";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough storage is available to process this command";
    case ERROR_BAD_FORMAT: return "An attempt was made to load a program with an incorrect format";
    case ERROR_NO_MORE_FILES: return "There are no more files";
    case ERROR_WRITE_FAULT: return "The system cannot write to the specified device";
    case ERROR_READ_FAULT: return "The system cannot read from the specified device";
    case ERROR_FILE_EXISTS: return "The file exists";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect";
    case ERROR_INSUFFICIENT_BUFFER: return "The data area passed to a system call is too small";
    case ERROR_INVALID_NAME: return "The filename, directory name, or volume label syntax is incorrect";
    case ERROR_MOD_NOT_FOUND: return "The specified module could not be found";
    case ERROR_PROC_NOT_FOUND: return "The specified procedure could not be found";
    case ERROR_DIR_NOT_EMPTY: return "The directory is not empty";
    case ERROR_ALREADY_EXISTS: return "Cannot create a file when that file already exists";
    case ERROR_FILENAME_EXCED_RANGE: return "The filename or extension is too long";
    // A code without a text keeps its number: ERROR_NO_UNICODE_TRANSLATION has no case above and
    // gives "System error 1113".
    default: {
      AnsiString text = "System error ";
      text += std::to_string(code);
      return text;
    }
  }
}
