import type { QuitCore } from "./ports";

/**
 * The one check before the program may end: the documents manager settles
 * every unsaved chart with the user and shuts the documents down, then the
 * settings and the log reach the disk, in that order. Answers false when the
 * user cancelled or a save failed; rejects, with the documents resumed, when
 * the settings or the log could not be written.
 */
export async function readyToQuit(core: QuitCore): Promise<boolean> {
  if (!(await core.documents.prepareToQuit())) return false;
  try {
    await core.settings.flush();
    await core.log.flush();
  } catch (failure) {
    await core.documents.resumeAfterQuit();
    throw failure;
  }
  return true;
}
