/** Which AI picture tools are offered. */
export interface AiSwitches {
  readonly smartSelect: boolean;
  readonly removeObject: boolean;
  /** Object removal uses the model; otherwise the engine's own inpainting fills. */
  readonly removeObjectModel: boolean;
  readonly lineDrawing: boolean;
  readonly sharpen: boolean;
}

/** The remote settings' `ai` group as it may come: any member missing or of any value. */
export type AiFlags = Readonly<Partial<Record<keyof AiSwitches, unknown>>>;

const BUILT_IN: AiSwitches = {
  smartSelect: true,
  removeObject: true,
  removeObjectModel: true,
  lineDrawing: true,
  sharpen: true,
};

/**
 * The switches in force: every tool on without an `ai` group; with one,
 * each tool is on unless switched off, but object removal only when
 * switched on outright.
 */
export function aiSwitches(flags?: AiFlags | null): AiSwitches {
  if (!flags) return BUILT_IN;
  return {
    smartSelect: flags.smartSelect !== false,
    removeObject: flags.removeObject === true,
    removeObjectModel: flags.removeObjectModel !== false,
    lineDrawing: flags.lineDrawing !== false,
    sharpen: flags.sharpen !== false,
  };
}
