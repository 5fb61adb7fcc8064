export type LogLevel = "INFO" | "WARN" | "ERROR";

/** A field left undefined is not written; null is written as null. */
export type LogFieldValue = string | number | boolean | null | undefined;
export type LogFields = Readonly<Record<string, LogFieldValue>>;

/** Failure texts in log fields are cut to this many characters. */
export const FAILURE_TEXT_LIMIT = 120;

/**
 * One log line before scrubbing: the UTC time with milliseconds, the level,
 * the event name, then key=value for each field in the record's order; text
 * values as JSON strings, everything else in its plain form.
 */
export function formatLogLine(time: number, level: LogLevel, event: string, fields: LogFields = {}): string {
  const parts = [new Date(time).toISOString(), level, event];
  for (const [key, value] of Object.entries(fields)) {
    if (value === undefined) continue;
    parts.push(`${key}=${typeof value === "string" ? JSON.stringify(value) : String(value)}`);
  }
  return parts.join(" ");
}

/** The text of a failure for a log field: its message, at most 120 characters. */
export function failureText(failure: unknown): string {
  const message =
    typeof failure === "string"
      ? failure
      : typeof failure === "object" &&
          failure !== null &&
          typeof (failure as { message?: unknown }).message === "string"
        ? (failure as { message: string }).message
        : String(failure);
  return message.slice(0, FAILURE_TEXT_LIMIT);
}
