import type { Craft } from "../../base/vocabulary";
import { ChartDocument, createPattern, type Pattern } from "../../document";
import { RENDER_THEME_DEFAULTS } from "../../render";
import { createTranslator } from "../../shell/text";
import { EDITOR_STRINGS_EN } from "../component/strings";
import { EditorController } from "../controller/controller";
import { EDITOR_SETTINGS_DEFAULTS, type EditorProps, type HostToast } from "../host/props";
import type { EditorStatus } from "../host/status";
import { RecordingRenderer } from "./recording-renderer";

export const t = createTranslator(EDITOR_STRINGS_EN);

export interface HarnessOptions {
  readonly craft?: Craft;
  readonly cols?: number;
  readonly rows?: number;
  readonly props?: Partial<EditorProps>;
  readonly docReadOnly?: boolean;
  /** A chart to open instead of a new one of the craft and size above. */
  readonly pattern?: Pattern;
  /** Give the host's toast service (else the editor shows its own). */
  readonly hostToasts?: boolean;
  /** Let things move by themselves (the harness's user asks for reduced motion otherwise). */
  readonly motion?: boolean;
}

/**
 * A controller over a real document with a recording renderer, a frame
 * queue the test runs by hand, and the status records and toasts the host
 * received.
 */
export function editorHarness(options: HarnessOptions = {}) {
  const doc = new ChartDocument(
    options.pattern ??
      createPattern({ craft: options.craft ?? "crossStitch", cols: options.cols ?? 10, rows: options.rows ?? 8 }),
    {
      readOnly: options.docReadOnly ?? false,
    },
  );
  const statuses: EditorStatus[] = [];
  const toasts: HostToast[] = [];
  const frames: (() => void)[] = [];
  const props: EditorProps = {
    doc,
    docId: "tab-1",
    readOnly: false,
    uiMode: "advanced",
    settings: EDITOR_SETTINGS_DEFAULTS,
    t,
    renderTheme: RENDER_THEME_DEFAULTS,
    active: true,
    onStatus: (s) => statuses.push(s),
    platform: "linux",
    ...(options.hostToasts === false ? {} : { showToast: (toast: HostToast) => toasts.push(toast) }),
    ...options.props,
  };
  const ctl = new EditorController({
    doc,
    props,
    requestFrame: (run) => frames.push(run),
    prefersReducedMotion: () => !options.motion,
  }).connect();
  const renderer = new RecordingRenderer();
  ctl.attachRenderer(renderer);
  const runFrames = (): void => {
    while (frames.length > 0) frames.shift()!();
  };
  runFrames();
  return { doc, ctl, renderer, statuses, toasts, frames, runFrames, toastTexts: () => toasts.map((x) => x.message) };
}
