/** jsdom measures nothing and draws nothing: the editor keeps its assumed size and its canvas no context. */
export function stubMeasuring(): void {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  HTMLCanvasElement.prototype.getContext = () => null;
}
