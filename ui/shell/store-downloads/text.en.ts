import type { TextTable } from "../text";

/** The texts callers show for a failed store download, by message key. */
export const STORE_DOWNLOAD_TEXT_EN: TextTable = {
  "store.v2.action.signIn": "Sign in again and verify your email to continue.",
  "store.v2.action.downloadNetwork": "Check your internet connection, then try again.",
  "store.v2.action.downloadPaused":
    "Downloads are paused right now. Please try again later. Files already on your computer keep working.",
  "store.v2.action.downloadBusy": "Another download is in progress. Wait for it to finish, then try again.",
  "store.v2.action.downloadRateLimited": "Please wait a moment before downloading again.",
  "store.v2.action.downloadUnavailable": "This download is unavailable right now. Please try again later.",
  "store.v2.action.downloadVerify":
    "This download could not be checked safely. Please download it again. Your existing files are safe.",
  "store.v2.action.downloadOpen":
    "This file could not be opened. Please download it again. Your existing files are safe.",
  "store.v2.action.downloadMissing": "Download this file while online first, then open it again.",
  "store.v2.action.downloadStorage":
    "This download could not be saved. Check the free space on your computer, then try again.",
  "store.v2.action.cancelled": "Download cancelled.",
  "store.v2.action.failed": "This action could not finish. Try again; your existing files are safe.",
};
