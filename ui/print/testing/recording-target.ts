import type { PrintTarget } from "../core/target";

/** One recorded drawing call: the operation's name and its arguments. */
export interface RecordedOp {
  readonly op: keyof PrintTarget;
  readonly args: readonly unknown[];
}

/** A print target that records every call, with or without hidden text. */
export function recordingTarget(options: { hiddenText?: boolean } = {}): PrintTarget & { readonly ops: RecordedOp[] } {
  const ops: RecordedOp[] = [];
  const record =
    (op: keyof PrintTarget) =>
    (...args: unknown[]) => {
      ops.push({ op, args });
    };
  const target = {
    ops,
    fillRect: record("fillRect"),
    strokeRect: record("strokeRect"),
    line: record("line"),
    polygon: record("polygon"),
    text: record("text"),
    symbol: record("symbol"),
    cellsImage: record("cellsImage"),
    image: record("image"),
  };
  return options.hiddenText ? { ...target, hiddenText: record("hiddenText") } : target;
}

/** The texts drawn, in order, with their positions and fonts. */
export function drawnTexts(
  ops: readonly RecordedOp[],
): { text: string; x: number; y: number; font: string; size: number }[] {
  return ops
    .filter((o) => o.op === "text")
    .map(({ args: [text, x, y, font, size] }) => ({
      text: text as string,
      x: x as number,
      y: y as number,
      font: font as string,
      size: size as number,
    }));
}
