// The three ways a report leaves: the service, files the user picks, the
// clipboard. Each answers a `SendResult`; none throws.
import * as z from "zod/mini";
import { ApiOfflineError } from "../../base/services/errors";
import type { ApiGroup } from "../../base/services/types";
import { SCREENSHOT_NAME, type SupportReport, type SupportReportRequest } from "./report";

export const SUPPORT_REPORTS_PATH = "/api/v1/support/reports";

export type SendFailure = "off" | "tooLarge" | "badEmail" | "failed" | "offline" | "bad" | "cancelled";

export type SendResult =
  | { readonly ok: true; readonly ticket?: string; readonly note?: "saved" | "copied" }
  | { readonly ok: false; readonly reason: SendFailure; readonly message?: string };

export interface ReportSender {
  readonly id: "https" | "file" | "clipboard";
  send(report: SupportReport): Promise<SendResult>;
}

const TICKET = /^[A-Z0-9-]{1,20}$/;

const answerSchema = z.partial(
  z.object({
    ok: z.unknown(),
    ticket: z.unknown(),
    code: z.unknown(),
    issues: z.unknown(),
  }),
);

function answerOf(body: string): z.infer<typeof answerSchema> {
  try {
    const parsed: unknown = JSON.parse(body);
    if (parsed === null || typeof parsed !== "object" || Array.isArray(parsed)) return {};
    return answerSchema.parse(parsed);
  } catch {
    return {};
  }
}

const namesEmail = (issues: unknown): boolean =>
  Array.isArray(issues) &&
  issues.some(
    (issue) => issue !== null && typeof issue === "object" && (issue as { field?: unknown }).field === "email",
  );

/** One POST of the report, without a token and without retries. */
export async function sendSupportReport(
  api: Pick<ApiGroup, "request">,
  request: SupportReportRequest,
): Promise<SendResult> {
  let status: number;
  let body: string;
  try {
    ({ status, body } = await api.request({
      method: "POST",
      path: SUPPORT_REPORTS_PATH,
      body: JSON.stringify(request),
    }));
  } catch (failure) {
    return { ok: false, reason: failure instanceof ApiOfflineError ? "offline" : "bad" };
  }
  const answer = answerOf(body);
  if (status >= 200 && status <= 299 && answer.ok === true) {
    return typeof answer.ticket === "string" && TICKET.test(answer.ticket)
      ? { ok: true, ticket: answer.ticket }
      : { ok: true };
  }
  const code = answer.code;
  if (code === "reports_off") return { ok: false, reason: "off" };
  if (status === 413 || code === "too_large" || code === "logs_off" || code === "charts_off") {
    return { ok: false, reason: "tooLarge" };
  }
  if (status === 400 && namesEmail(answer.issues)) return { ok: false, reason: "badEmail" };
  if (status === 429 || status >= 500) return { ok: false, reason: "failed" };
  return { ok: false, reason: "bad" };
}

export function httpsSender(api: Pick<ApiGroup, "request">): ReportSender {
  return {
    id: "https",
    send: (report) =>
      report.request ? sendSupportReport(api, report.request) : Promise.resolve({ ok: false, reason: "bad" }),
  };
}

export type SavePurpose = "report" | "screenshot" | "attachment";

/** Asks where a file goes; null when the user declined. */
export type PickReportLocation = (suggestedName: string, purpose: SavePurpose) => Promise<string | null>;

const reportFileName = (now: number) => `Marrowlace report ${new Date(now).toISOString().slice(0, 10)}.txt`;

/** Saves the text, then offers each attachment in turn; a declined attachment is skipped. */
export function fileSender(
  pick: PickReportLocation,
  write: (path: string, bytes: Uint8Array) => Promise<void>,
  now: () => number = Date.now,
): ReportSender {
  return {
    id: "file",
    async send(report) {
      try {
        const textPath = await pick(reportFileName(now()), "report");
        if (textPath === null) return { ok: false, reason: "cancelled" };
        await write(textPath, new TextEncoder().encode(report.text));
        for (const attachment of report.attachments) {
          const purpose = attachment.name === SCREENSHOT_NAME ? "screenshot" : "attachment";
          const path = await pick(attachment.name, purpose);
          if (path !== null) await write(path, attachment.bytes);
        }
        return { ok: true, note: "saved" };
      } catch (failure) {
        return { ok: false, reason: "failed", message: failure instanceof Error ? failure.message : String(failure) };
      }
    },
  };
}

export function clipboardSender(copy: (text: string) => Promise<boolean>): ReportSender {
  return {
    id: "clipboard",
    async send(report) {
      const copied = await copy(report.text).catch(() => false);
      return copied ? { ok: true, note: "copied" } : { ok: false, reason: "failed" };
    },
  };
}
