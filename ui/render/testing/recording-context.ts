import type { AnyCanvas, AnyContext2d, CanvasFactory } from "../tiles/canvas";

/** One recorded call on a fake 2D context, with the fill style in force. */
export interface RecordedCall {
  readonly name: string;
  readonly args: readonly unknown[];
  readonly fillStyle: unknown;
  readonly strokeStyle: unknown;
  readonly globalAlpha: unknown;
}

/**
 * A 2D context for node tests: records every method call with the styles in
 * force, keeps assigned properties, and measures text as 0.6 em per glyph.
 */
export function recordingContext(): {
  ctx: AnyContext2d;
  calls: RecordedCall[];
  named: (name: string) => RecordedCall[];
} {
  const calls: RecordedCall[] = [];
  const props: Record<string | symbol, unknown> = {
    globalAlpha: 1,
    imageSmoothingEnabled: true,
    fillStyle: "#000000",
    strokeStyle: "#000000",
  };
  const ctx = new Proxy(props, {
    get(target, key) {
      if (key in target) return target[key];
      if (key === "measureText") return (text: string) => ({ width: text.length * 6 });
      return (...args: unknown[]) => {
        calls.push({
          name: String(key),
          args,
          fillStyle: target.fillStyle,
          strokeStyle: target.strokeStyle,
          globalAlpha: target.globalAlpha,
        });
        // read-backs answer blank pixels of the asked size
        if (key === "getImageData") {
          const [w, h] = [args[2] as number, args[3] as number];
          return new ImageData(new Uint8ClampedArray(4 * w * h), w, h);
        }
      };
    },
    set(target, key, value) {
      target[key] = value;
      return true;
    },
  }) as unknown as AnyContext2d;
  return { ctx, calls, named: (name) => calls.filter((c) => c.name === name) };
}

/** A canvas made by the recording factory, with the calls made on its context. */
export interface RecordedCanvas {
  readonly canvas: AnyCanvas;
  readonly calls: RecordedCall[];
}

/** A canvas factory whose canvases carry recording contexts; `made` lists their sizes in order. */
export function recordingFactory(): CanvasFactory & {
  made: { width: number; height: number }[];
  canvases: RecordedCanvas[];
} {
  const made: { width: number; height: number }[] = [];
  const canvases: RecordedCanvas[] = [];
  return {
    made,
    canvases,
    create(width, height) {
      const size = { width: Math.max(1, Math.ceil(width)), height: Math.max(1, Math.ceil(height)) };
      made.push(size);
      const { ctx, calls } = recordingContext();
      const canvas = { ...size, getContext: () => ctx } as unknown as AnyCanvas;
      canvases.push({ canvas, calls });
      return canvas;
    },
  };
}
