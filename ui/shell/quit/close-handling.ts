import { rejectionText } from "../../base/services/transport";
import type { Unsubscribe, WindowGroup } from "../../base/services/types";
import type { QuitCore } from "./ports";
import { readyToQuit } from "./ready-to-quit";

export interface QuitHandlingCore extends QuitCore {
  readonly services: QuitCore["services"] & { readonly window: WindowGroup };
  readonly log: QuitCore["log"] & { error(event: string, fields?: Readonly<Record<string, string>>): void };
}

/**
 * The question asked before the window goes. A check that failed (the
 * settings or the log could not be written) keeps the program open, says
 * so through `tell`, and is logged; it never counts as ready.
 */
export function quitQuestion(core: QuitHandlingCore, tell: (failure: unknown) => void): () => Promise<boolean> {
  return async () => {
    try {
      return await readyToQuit(core);
    } catch (failure) {
      core.log.error("quit.failed", { message: rejectionText(failure).slice(0, 120) });
      tell(failure);
      return false;
    }
  };
}

/** Registers the quit check on the window's close request (and a native quit request where offered). */
export async function installQuitHandling(
  core: QuitHandlingCore,
  tell: (failure: unknown) => void,
): Promise<Unsubscribe> {
  const ask = quitQuestion(core, tell);
  const fallback = () => core.documents.resumeAfterQuit();
  const { window } = core.services;
  const stopClose = await window.onCloseRequested(ask, fallback);
  let stopQuit: Unsubscribe = () => undefined;
  try {
    if (window.onQuitRequested) stopQuit = await window.onQuitRequested(ask, fallback);
  } catch (failure) {
    stopClose();
    throw failure;
  }
  return () => {
    stopClose();
    stopQuit();
  };
}

/** The quit command: the window goes only after the check; a failure to destroy it resumes the documents. */
export async function quitApp(core: QuitHandlingCore): Promise<void> {
  if (!(await readyToQuit(core))) return;
  try {
    await core.services.window.close();
  } catch (failure) {
    await core.documents.resumeAfterQuit();
    throw failure;
  }
}
