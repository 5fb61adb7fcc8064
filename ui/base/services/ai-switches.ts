/** Which AI picture tools are offered. */
export interface AiSwitches {
  readonly smartSelect: boolean;
  readonly removeObject: boolean;
  /** Object removal uses the model; otherwise the engine's own inpainting fills. */
  readonly removeObjectModel: boolean;
  readonly lineDrawing: boolean;
  readonly sharpen: boolean;
}

const BUILT_IN: AiSwitches = {
  smartSelect: true,
  removeObject: true,
  removeObjectModel: true,
  lineDrawing: true,
  sharpen: true,
};

/** The switches in force: the built-in defaults, every tool on. */
export function aiSwitches(): AiSwitches {
  return BUILT_IN;
}
