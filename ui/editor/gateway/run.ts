import { isCoreError, withLabel, type DocumentCommand } from "../../document";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "./editability";
import { showToast } from "./notices";

/**
 * A layer refusal becomes a notice: the refusal's reason for a layer
 * operation, the paint hint for a layer that cannot take paint. Anything
 * else is not a layer refusal.
 */
export function explainLayerRefusal(core: EditorCore, error: unknown): boolean {
  const t = core.t;
  if (isCoreError(error, "LAYER_OPERATION")) {
    const reason = String(error.details?.reason ?? "");
    const key = `layers.why.${reason}`;
    const text = t(key, { name: String(error.details?.name ?? ""), max: Number(error.details?.max ?? 0) });
    showToast(core, text === key ? t("layers.why.cant") : text);
    return true;
  }
  if (isCoreError(error, "LAYER_NOT_PAINTABLE")) {
    const id = error.details?.layerId;
    core.ports.paintHint(
      core,
      String(error.details?.reason ?? "locked"),
      typeof id === "string" ? id : undefined,
      String(error.details?.layerName ?? ""),
    );
    return true;
  }
  return false;
}

export interface RunOptions {
  /** Keep a floating block afloat while the body runs, and commit it with the body's step. */
  readonly settleFloatAfter?: boolean;
}

/**
 * Runs a multi-command action as one named history entry. Returns whether
 * an entry was made. A throwing body never leaves a transaction open.
 */
export function runAction(
  core: EditorCore,
  label: string,
  type: string,
  body: () => void,
  options: RunOptions = {},
): boolean {
  if (blockedEdit(core)) return false;
  const keepFloat = options.settleFloatAfter === true && core.live.float !== null;
  if (!keepFloat) core.commitFloat();
  const doc = core.doc;
  let open = 0;
  try {
    doc.beginTransaction(label, type);
    open++;
    if (!keepFloat) {
      body();
      open--;
      return doc.commit();
    }
    doc.beginTransaction(label, type);
    open++;
    body();
    open--;
    const recorded = doc.commit();
    if (recorded) core.commitFloat();
    open--;
    doc.commit();
    return recorded;
  } catch (error) {
    for (; open > 0; open--) doc.cancel();
    if (explainLayerRefusal(core, error)) return false;
    throw error;
  }
}

export interface PerformOptions {
  /** Runs with one merge key and command type make one history entry. */
  readonly mergeKey?: string;
  /** Instruction settings may change while the progress tracker locks the chart. */
  readonly allowWhileTracking?: boolean;
}

/** Executes one command under the translated undo label; true when the document changed. */
export function performCommand(
  core: EditorCore,
  command: DocumentCommand,
  label: string,
  options: PerformOptions = {},
): boolean {
  if (blockedEdit(core, options.allowWhileTracking ?? false)) return false;
  core.commitFloat();
  try {
    return core.doc.execute(
      withLabel(command, label),
      options.mergeKey !== undefined ? { mergeKey: options.mergeKey } : {},
    );
  } catch (error) {
    if (explainLayerRefusal(core, error)) return false;
    throw error;
  }
}
