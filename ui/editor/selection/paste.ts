// Paste with the system clipboard: the user may have copied a picture in
// another program since copying an area here, so the host is asked for a
// picture first and, when there is one, the user chooses what to do with
// it. Without the host's clipboard service the copied area is pasted.
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { showMenu } from "../core/menus";
import type { ContextMenuItem } from "../core/ui-state";
import { blockedEdit } from "../gateway/editability";
import { viewCentreCell } from "../paint/keyboard";
import { cellClipboard, pasteArea } from "./clipboard";
import { addTracingPhotoFromFile } from "../layers/tracing-photo";

/** Where a menu about the chart opens: the last pointer point, else the last hover, else the view's centre cell, else the canvas's corner. */
export function menuPoint(core: EditorCore): { x: number; y: number } {
  const { lastPointer, lastHover } = core.pointer;
  if (lastPointer) return lastPointer;
  if (lastHover) return lastHover;
  const r = core.renderer;
  if (r) {
    const centre = viewCentreCell(core);
    const box = r.clientRectForCell(centre.col, centre.row);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }
  const canvas = core.hooks.getCanvasRect?.();
  return { x: canvas?.left ?? 0, y: canvas?.top ?? 0 };
}

export interface PictureOffer {
  /** Offer the copied area too (its note never reached the system clipboard, so the picture may be older). */
  readonly area: boolean;
  readonly at?: CellPoint;
  readonly point?: { readonly x: number; readonly y: number };
}

/** The choices for a picture: the copied area when asked, into this chart, as a new chart, as a tracing photo. */
export function offerPicture(core: EditorCore, file: File, offer: PictureOffer): void {
  const service = core.props.systemPicture;
  if (!service) return;
  const items: ContextMenuItem[] = [
    ...(offer.area
      ? [{ commandId: "paste.choice.area", labelKey: "paste.choice.area", run: () => void pasteArea(core, offer.at) }]
      : []),
    {
      commandId: "paste.choice.stitches",
      labelKey: "paste.choice.stitches",
      run: () => core.store.set({ pastePicture: { file, at: offer.at } }),
      separatorBefore: offer.area,
    },
    { commandId: "paste.choice.newChart", labelKey: "paste.choice.newChart", run: () => service.openAsNewChart(file) },
    {
      commandId: "paste.choice.tracing",
      labelKey: "paste.choice.tracing",
      run: () => void addTracingPhotoFromFile(core, file),
    },
  ];
  const { x, y } = offer.point ?? menuPoint(core);
  showMenu(core, items, x, y, null, "paste.choice.label");
}

/**
 * Paste: asks the host for a picture on the system clipboard; without one
 * (or when reading fails) the copied area is pasted. An answer that comes
 * after another paste started, or after live edits were settled, is dropped.
 */
export function paste(core: EditorCore, at?: CellPoint): boolean {
  if (blockedEdit(core)) return false;
  const service = core.props.systemPicture;
  if (!service) return pasteArea(core, at);
  const seq = ++core.live.pasteSeq;
  const area = cellClipboard.get() !== undefined && !cellClipboard.noted;
  const point = menuPoint(core);
  const current = (): boolean => seq === core.live.pasteSeq;
  service.readPicture().then(
    (file) => {
      if (!current() || file === "refused") return;
      if (file) offerPicture(core, file, { area, at, point });
      else pasteArea(core, at);
    },
    () => current() && pasteArea(core, at),
  );
  return true;
}

/** While the editor is active it claims the pictures dropped on the program (or pasted from its menu) and offers them; answers the release. */
export function claimPictures(core: EditorCore): () => void {
  const claim = core.props.systemPicture?.claim;
  if (!claim) return () => undefined;
  return claim((file) => offerPicture(core, file, { area: false }));
}
