/** The renderer call the size observer makes. */
export interface Resizable {
  resize(cssWidth: number, cssHeight: number, dpr: number, deviceWidth?: number, deviceHeight?: number): void;
}

/**
 * Keeps a renderer sized to an element: a resize observer (in device
 * pixels when the platform offers them, and only when the element is the
 * canvas itself) and a media query on the device pixel ratio, re-armed for
 * each new ratio. Reports with a zero side are skipped. Returns the stop.
 */
export function observeCanvasSize(
  renderer: Resizable,
  canvas: HTMLCanvasElement,
  element: Element = canvas,
): () => void {
  const win = canvas.ownerDocument.defaultView ?? window;
  let css: { width: number; height: number } | null = null;
  let device: { width: number; height: number } | null = null;

  const apply = (): void => {
    if (!css || css.width <= 0 || css.height <= 0) return;
    const dpr = win.devicePixelRatio || 1;
    if (device) renderer.resize(css.width, css.height, dpr, device.width, device.height);
    else renderer.resize(css.width, css.height, dpr);
  };

  const observer = new win.ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    if (!entry) return;
    const box = entry.contentBoxSize?.[0];
    css = box
      ? { width: box.inlineSize, height: box.blockSize }
      : { width: entry.contentRect.width, height: entry.contentRect.height };
    const devicePx = element === canvas ? entry.devicePixelContentBoxSize?.[0] : undefined;
    device = devicePx ? { width: devicePx.inlineSize, height: devicePx.blockSize } : null;
    apply();
  });
  try {
    observer.observe(element, { box: "device-pixel-content-box" });
  } catch {
    observer.observe(element, { box: "content-box" });
  }

  let query: MediaQueryList | null = null;
  const onRatio = (): void => {
    arm();
    device = null;
    apply();
  };
  const arm = (): void => {
    query?.removeEventListener("change", onRatio);
    query = win.matchMedia?.(`(resolution: ${win.devicePixelRatio || 1}dppx)`) ?? null;
    query?.addEventListener("change", onRatio);
  };
  arm();

  return () => {
    observer.disconnect();
    query?.removeEventListener("change", onRatio);
  };
}
