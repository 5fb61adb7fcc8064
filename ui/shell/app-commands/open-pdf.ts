import type { AppCommandsCore } from "./types";

/** Asks for one PDF pattern and opens it in a reader tab (or brings its tab forward). Cancelling does nothing. */
export async function openPatternPdf(core: Pick<AppCommandsCore, "services" | "t" | "documents">): Promise<void> {
  const picked = await core.services.files.pickFile({
    title: core.t("reader.open.title"),
    filterName: core.t("reader.fileFilter.pdf"),
    extensions: ["pdf"],
    allFilesName: core.t("shell.fileFilter.all"),
  });
  if (picked) await core.documents.openPdf(picked.path, picked.name);
}
