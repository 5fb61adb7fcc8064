// A support report in its two forms: the plain text the user reads, saves
// or copies, and the JSON request the service takes. Everything personal is
// scrubbed here, before the report is shown or leaves the computer.
import { base64Of } from "../../base/base64";
import { scrubLogLine, scrubText, type ScrubContext } from "../log";
import { APP_NAME } from "../text";

/** What the service accepts, present only while online sending is on. */
export interface ReportLimits {
  readonly maxMessageChars: number;
  readonly maxLogBytes: number;
  readonly maxChartBytes: number;
  readonly maxScreenshotBytes: number;
}

export type ReportKind = "problem" | "crash";
export type ReportType = "bug" | "feature" | "idea";

export interface ReportInput {
  readonly kind?: ReportKind;
  readonly type?: ReportType;
  readonly title: string;
  readonly description: string;
  readonly email: string;
  readonly error: string | null;
  readonly includeError: boolean;
  readonly includeLog: boolean;
  readonly includeChart: boolean;
  readonly includePhotos: boolean;
  readonly includeScreenshot: boolean;
}

export interface ReportEnvironment {
  readonly appVersion: string;
  readonly os: string;
  readonly osVersion: string | null;
  readonly arch: string | null;
  readonly uiLanguage: string;
  readonly runtime: string;
}

export interface ReportChart {
  readonly fileName: string;
  readonly bytes: Uint8Array;
  readonly bytesWithoutPhotos: Uint8Array;
  readonly hasPhotos: boolean;
}

export interface ReportScreenshot {
  readonly bytes: Uint8Array;
  readonly width: number;
  readonly height: number;
}

export interface SupportReportRequest {
  readonly kind: ReportKind;
  readonly type: ReportType;
  readonly title: string | null;
  readonly description: string;
  readonly email: string | null;
  readonly appVersion: string;
  readonly os: "windows" | "macos" | "linux" | "ipad" | "other";
  readonly osVersion: string | null;
  readonly arch: string | null;
  readonly locale: string | null;
  readonly log: string | null;
  readonly chart: { readonly fileName: string; readonly base64: string; readonly includesPictures: boolean } | null;
  readonly screenshot: { readonly fileName: "window.png"; readonly base64: string } | null;
}

export interface ReportAttachment {
  readonly name: string;
  readonly bytes: Uint8Array;
}

export interface ReportField {
  readonly id: string;
  readonly value: string;
}

export interface SupportReport {
  readonly kind: ReportKind;
  readonly type: ReportType;
  readonly text: string;
  readonly attachments: readonly ReportAttachment[];
  readonly fields: readonly ReportField[];
  readonly request: SupportReportRequest | null;
  readonly logLines: number;
  readonly chartProblem: "notOnline" | "tooLarge" | null;
  readonly chartBytes: number;
  readonly screenshotBytes: number;
}

/** The largest chart kept as an attachment to save (25 MiB). */
export const LOCAL_CHART_CAP = 26_214_400;
/** The largest window picture without limits, and the ceiling of the service's. */
export const SCREENSHOT_CAP = 1_000_000;
export const SCREENSHOT_NAME = "window.png";
const TITLE_CHARS = 120;

/** The limits of `support.appReports`, or undefined while online sending is switched off there. */
export function reportLimits(config: {
  readonly flags: { readonly support: { readonly appReports: ReportLimits & { readonly enabled: boolean } } };
}): ReportLimits | undefined {
  const reports = config.flags.support.appReports;
  if (!reports.enabled) return undefined;
  const { maxMessageChars, maxLogBytes, maxChartBytes, maxScreenshotBytes } = reports;
  return { maxMessageChars, maxLogBytes, maxChartBytes, maxScreenshotBytes };
}

/** The most bytes a window picture may take for these limits. */
export function screenshotCap(limits: ReportLimits | undefined): number {
  return limits ? Math.min(SCREENSHOT_CAP, Math.max(0, limits.maxScreenshotBytes)) : SCREENSHOT_CAP;
}

/** The text's first `count` code points. */
export const firstChars = (text: string, count: number): string => Array.from(text).slice(0, count).join("");
const charCount = (text: string): number => Array.from(text).length;
const utf8Length = (text: string): number => new TextEncoder().encode(text).length;

/** The last lines that fit `maxBytes` when joined by line feeds, in their order. */
export function tailLogLines(lines: readonly string[], maxBytes: number): string[] {
  if (maxBytes <= 0) return [];
  let total = 0;
  let first = lines.length;
  for (let i = lines.length - 1; i >= 0; i--) {
    const added = utf8Length(lines[i]) + (first === lines.length ? 0 : 1);
    if (total + added > maxBytes) break;
    total += added;
    first = i;
  }
  return lines.slice(first);
}

// Made on first use: the first number format of a page loads the locale data,
// which the start-up does not need.
let english: Intl.NumberFormat | undefined;

/** A size for people: "1.5 MB" from 1 MiB up, else whole KiB, at least "1 KB". */
export function formatReportSize(bytes: number): string {
  english ??= new Intl.NumberFormat("en-US", { maximumFractionDigits: 1 });
  if (bytes >= 1_048_576) return `${english.format(Math.round((bytes / 1_048_576) * 10) / 10)} MB`;
  return `${english.format(Math.max(1, Math.round(bytes / 1024)))} KB`;
}

const isoNow = (now: number): string => new Date(now).toISOString();

const OS_NAMES = new Set(["windows", "macos", "linux", "ipad"]);
const matchOrNull = (value: string | null, pattern: RegExp): string | null =>
  value !== null && pattern.test(value) ? value : null;

const HEADINGS: Record<"crash" | ReportType, { readonly title: string; readonly words: string }> = {
  crash: { title: "crash report", words: "What they were doing:" },
  bug: { title: "problem report", words: "What happened:" },
  feature: { title: "feature request", words: "What they would like to be able to do:" },
  idea: { title: "idea", words: "Their idea:" },
};

/** The report as the dialog shows it and as it would leave; see `SupportReport`. */
export function buildSupportReport(
  input: ReportInput,
  environment: ReportEnvironment,
  logLines: readonly string[],
  chart: ReportChart | null,
  scrub: ScrubContext,
  now: number,
  limits: ReportLimits | undefined,
  screenshot: ReportScreenshot | null,
): SupportReport {
  const kind: ReportKind = input.kind ?? "problem";
  const type: ReportType = kind === "crash" ? "bug" : (input.type ?? "bug");
  const attachable = type === "bug";

  const description = scrubText(input.description.trim(), scrub);
  const title = firstChars(scrubText(input.title.replace(/\s+/g, " ").trim(), scrub), TITLE_CHARS).trim();
  const errorText =
    kind === "crash" && input.includeError && input.error ? scrubLogLine(input.error.trim(), scrub) : "";
  const email = input.email.trim();

  const app = `${APP_NAME} ${environment.appVersion} (${environment.runtime})`;
  const system = [environment.os, environment.osVersion, environment.arch].filter((part) => !!part).join(" ");
  const fields: ReportField[] = [];
  if (errorText) fields.push({ id: "error", value: String(errorText.split("\n").length) });
  if (type !== "bug") fields.push({ id: "type", value: type });
  if (title) fields.push({ id: "title", value: title });
  fields.push({ id: "description", value: description });
  if (email) fields.push({ id: "email", value: email });
  fields.push(
    { id: "app", value: app },
    { id: "os", value: system },
    { id: "language", value: environment.uiLanguage },
  );

  const logIncluded = input.includeLog && attachable;
  const scrubbedLog = logIncluded ? logLines.map((line) => scrubLogLine(line, scrub)) : [];
  const keptLog = limits ? tailLogLines(scrubbedLog, limits.maxLogBytes) : scrubbedLog;
  if (logIncluded) fields.push({ id: "log", value: String(keptLog.length) });

  const attachments: ReportAttachment[] = [];
  const considered = input.includeChart && attachable && chart !== null ? chart : null;
  let chartProblem: SupportReport["chartProblem"] = null;
  let chartBytes = 0;
  let requestChart: SupportReportRequest["chart"] = null;
  let chartSent = false;
  if (considered) {
    const withPictures = input.includePhotos && considered.hasPhotos;
    const bytes = withPictures ? considered.bytes : considered.bytesWithoutPhotos;
    chartBytes = bytes.length;
    if (limits) {
      if (limits.maxChartBytes <= 0) chartProblem = "notOnline";
      else if (bytes.length > limits.maxChartBytes) chartProblem = "tooLarge";
      else requestChart = { fileName: considered.fileName, base64: base64Of(bytes), includesPictures: withPictures };
      chartSent = requestChart !== null;
    } else {
      chartSent = bytes.length > 0 && bytes.length <= LOCAL_CHART_CAP;
    }
    if (bytes.length <= LOCAL_CHART_CAP) attachments.push({ name: considered.fileName, bytes });
    fields.push({ id: "chart", value: considered.fileName });
    if (considered.hasPhotos) fields.push({ id: "photos", value: withPictures ? "yes" : "no" });
  }

  const shot =
    attachable &&
    kind !== "crash" &&
    input.includeScreenshot &&
    screenshot !== null &&
    screenshot.bytes.length <= screenshotCap(limits)
      ? screenshot
      : null;
  if (shot) {
    attachments.push({ name: SCREENSHOT_NAME, bytes: shot.bytes });
    fields.push({ id: "screenshot", value: `${shot.width}x${shot.height}` });
  }

  const heading = HEADINGS[kind === "crash" ? "crash" : type];
  const lines: string[] = [`${APP_NAME} ${heading.title}`, `Created: ${isoNow(now)}`, ""];
  if (title) lines.push(`Title: ${title}`, "");
  if (errorText) lines.push("The error:", errorText, "");
  lines.push(heading.words, description || "(nothing written)", "");
  if (email) lines.push(`Reply to: ${email}`, "");
  lines.push(`App: ${app}`, `System: ${system}`, `Language: ${environment.uiLanguage}`);
  if (considered) {
    const why = chartProblem === "notOnline" ? " (not sent: charts are not accepted online)" : " (not sent: too large)";
    lines.push(`Chart file: ${considered.fileName}${chartSent ? "" : why}`);
    if (considered.hasPhotos) {
      lines.push(`Pictures inside the chart: ${input.includePhotos ? "included" : "removed"}`);
    }
  }
  if (shot) {
    lines.push(
      `Screenshot of this window: ${SCREENSHOT_NAME} (PNG, ${shot.width} x ${shot.height}, ${formatReportSize(shot.bytes.length)})`,
    );
  }
  if (logIncluded) lines.push("", `Recent log (${keptLog.length} lines):`, ...keptLog);

  let request: SupportReportRequest | null = null;
  if (limits) {
    const told = [errorText ? `The error:\n${errorText}` : "", description].filter((part) => part !== "");
    request = {
      kind,
      type,
      title: title || null,
      description: firstChars(told.join("\n\n") || "(nothing written)", limits.maxMessageChars),
      email: email || null,
      appVersion: environment.appVersion,
      os: OS_NAMES.has(environment.os) ? (environment.os as SupportReportRequest["os"]) : "other",
      osVersion: matchOrNull(environment.osVersion, /^[0-9A-Za-z ._()-]{1,40}$/),
      arch: matchOrNull(environment.arch, /^[0-9A-Za-z_-]{1,20}$/),
      locale: matchOrNull(environment.uiLanguage, /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8}){0,3}$/),
      log: keptLog.length > 0 ? keptLog.join("\n") : null,
      chart: requestChart,
      screenshot: shot ? { fileName: SCREENSHOT_NAME, base64: base64Of(shot.bytes) } : null,
    };
  }

  return {
    kind,
    type,
    text: `${lines.join("\n")}\n`,
    attachments,
    fields,
    request,
    logLines: keptLog.length,
    chartProblem,
    chartBytes,
    screenshotBytes: shot ? shot.bytes.length : 0,
  };
}

const CRASH_LINE_CHARS = 160;

/** The names of the first three distinct components of a React component stack. */
function componentNames(stack: string | null): string[] {
  const names: string[] = [];
  for (const line of (stack ?? "").split("\n")) {
    const match = /^\s*(?:at|in) ([A-Z][A-Za-z0-9_$]*)/.exec(line);
    if (match && !names.includes(match[1])) names.push(match[1]);
    if (names.length === 3) break;
  }
  return names;
}

const twoDigits = (n: number) => String(n).padStart(2, "0");

/** The short description of an interface crash a crash report carries. */
export function buildCrashNote(
  error: unknown,
  componentStack: string | null,
  appVersion: string | null,
  at: number,
  scrub: ScrubContext,
): string {
  const name = error instanceof Error && error.name ? error.name : "Error";
  const raw = typeof error === "string" ? error : error instanceof Error ? error.message : "";
  let message = scrubLogLine(raw.replace(/\s+/g, " ").trim(), scrub);
  if (charCount(message) > CRASH_LINE_CHARS) message = `${firstChars(message, CRASH_LINE_CHARS - 1)}…`;
  const lines = [message ? `${name}: ${message}` : name];
  const names = componentNames(componentStack);
  if (names.length > 0) lines.push(`  in ${names.join(" › ")}`);
  const time = new Date(at);
  lines.push(`  ${APP_NAME} ${appVersion || "?"} · ${twoDigits(time.getHours())}:${twoDigits(time.getMinutes())}`);
  return lines.join("\n");
}
