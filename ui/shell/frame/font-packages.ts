// Font packages through the system's file dialogs: the save dialog is only
// proposed a name (never handed a folder joined to it), and an opened file
// is read whole only up to the size a package can reach.
import type { FilesGroup } from "../../base/services/types";
import type { FontPackageFiles } from "../../editor";
import { FONT_PACKAGE_EXTENSION } from "../../fonts";
import type { Translate } from "../text";

/** Larger than any alphabet's package: 95 glyphs of 40 × 40 squares written out as JSON come to about 200 KB. */
export const MAX_FONT_PACKAGE_BYTES = 4 * 1024 * 1024;

export function fontPackageFiles(files: FilesGroup, t: Translate): FontPackageFiles {
  return {
    async save(proposedName, text) {
      const path = await files.pickExportLocation({
        kind: FONT_PACKAGE_EXTENSION,
        title: t("font.package.saveTitle"),
        suggestedName: proposedName,
        filterName: t("font.package.filter"),
      });
      if (path === null) return false;
      await files.writeExport(path, new TextEncoder().encode(text));
      return true;
    },
    async open() {
      const picked = await files.pickFile({
        title: t("font.package.openTitle"),
        filterName: t("font.package.filter"),
        extensions: [FONT_PACKAGE_EXTENSION],
        allFilesName: t("shell.openDialog.allFiles"),
      });
      if (!picked) return null;
      const status = await files.stat(picked.path);
      if (status && status.size > MAX_FONT_PACKAGE_BYTES) throw new Error("too large for a font package");
      return new TextDecoder().decode(await files.read(picked.path));
    },
  };
}
