// The report dialog's rules that need no view: the description's length,
// the e-mail check, which banner a problem shows and the dialog's parameters.
import type { ReportLimits, ReportType, SendFailure } from "../../shell/support";

/** What stands between the user and a send: nothing, no network, or why the last send failed. */
export type ProblemState = null | "offline" | Exclude<SendFailure, "cancelled" | "badEmail">;

/**
 * The description's most characters: without limits none; with them the
 * service's, less the crash text and its heading when the error goes along,
 * but never below 100.
 */
export function descriptionLimit(
  limits: ReportLimits | undefined,
  crash: string | null,
  includeError: boolean,
): number | undefined {
  if (!limits) return undefined;
  const error = crash !== null && includeError ? Array.from(crash).length + 16 : 0;
  return Math.max(100, limits.maxMessageChars - error);
}

const EMAIL = /^[^\s<>,;"\\@]+@[^\s<>,;"\\@]+\.[^\s<>,;"\\@]+$/;

/** An address the report can carry: empty, or one that looks like an address. */
export const acceptableEmail = (email: string): boolean => {
  const trimmed = email.trim();
  return trimmed === "" || (trimmed.length <= 320 && EMAIL.test(trimmed));
};

/** The banner of a problem state: its texts' stem and how loudly it shows. */
export function problemBanner(
  problem: ProblemState,
): { readonly stem: string; readonly kind: "warning" | "danger" } | null {
  if (problem === null) return null;
  const kind = problem === "offline" || problem === "off" ? "warning" : "danger";
  return { stem: `report.${problem}`, kind };
}

/** The support retention the notice names: the remote setting when sound, else 90 days. */
export const retentionDays = (days: unknown): number =>
  typeof days === "number" && Number.isInteger(days) && days >= 1 && days <= 3650 ? days : 90;

export interface ReportParams {
  readonly prefill: string;
  readonly crash: string | null;
  readonly type: ReportType;
}

/** The dialog's parameters as the overlay store carries them, unread. */
export function reportParams(request: { prefill?: unknown; crash?: unknown; type?: unknown }): ReportParams {
  const type = request.type === "feature" || request.type === "idea" ? request.type : "bug";
  return {
    prefill: typeof request.prefill === "string" ? request.prefill : "",
    crash: typeof request.crash === "string" ? request.crash : null,
    type,
  };
}
