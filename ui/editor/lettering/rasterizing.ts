// The open text's drawing requests: small ones drawn at once, large
// stitch-alphabet text in the objects worker, with only the newest request
// answered and an awaited answer drawn at once when the text must be as it
// is now (before a move or placing).
import { createObjectRasterizer, type ObjectDraft, type RasterContext, type TextSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { letteringOf } from "./state";

function rasterizerOf(core: EditorCore) {
  const st = letteringOf(core);
  st.rasterizer ??= createObjectRasterizer();
  return st.rasterizer;
}

/** The draft drawn now on this thread. */
export const drawNow = (core: EditorCore, spec: TextSpec, ctx: RasterContext): ObjectDraft =>
  rasterizerOf(core).now(spec, ctx);

/** Asks for the draft and hands it to `apply`, now or later; an answer a newer request (or closing the draft) overtook is dropped. */
export function drawThen(
  core: EditorCore,
  spec: TextSpec,
  ctx: RasterContext,
  apply: (draft: ObjectDraft) => void,
): void {
  const st = letteringOf(core);
  const ticket = ++st.ticket;
  st.awaited = null;
  let answered = false;
  rasterizerOf(core).request(spec, ctx, (draft) => {
    answered = true;
    if (ticket !== st.ticket) return;
    st.awaited = null;
    apply(draft);
  });
  if (!answered) st.awaited = { spec, ctx, ticket };
}

/** Forgets any awaited answer (a newer request or closing the draft overtook it). */
export function dropAwaited(core: EditorCore): void {
  const st = letteringOf(core);
  st.ticket++;
  st.awaited = null;
}

/** The awaited draft drawn now, its later answer dropped; null when none is awaited. */
export function awaitedNow(core: EditorCore): ObjectDraft | null {
  const awaited = letteringOf(core).awaited;
  if (!awaited) return null;
  dropAwaited(core);
  return drawNow(core, awaited.spec, awaited.ctx);
}

/** Drops any awaited draft and ends the objects worker (the editor is going). */
export function endRasterizing(core: EditorCore): void {
  const st = core.features.lettering;
  if (!st) return;
  dropAwaited(core);
  st.rasterizer?.dispose();
  st.rasterizer = null;
}
