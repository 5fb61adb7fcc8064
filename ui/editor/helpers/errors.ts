/** A picture could not be drawn because the platform gave no 2D drawing context. */
export class NoDrawingContextError extends Error {
  override readonly name = "NoDrawingContextError";

  constructor() {
    super("no 2d context");
  }
}
