// The remote settings document's payload (`RemoteConfig`): its four required
// members, the groups with their defaults, the rules over the whole document,
// and the built-in settings used when no document verifies.
import * as z from "zod/mini";
import { GROUPS } from "./groups";

/** A UTC date and time with "Z" and any number of fractional digits; its time in ms, or null when it does not read. */
export function utcTime(text: string): number | null {
  const match = /^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(?:\.(\d+))?Z$/.exec(text);
  if (!match) return null;
  const ms = Date.parse(`${match[1]}.${(match[2] ?? "").padEnd(3, "0").slice(0, 3)}Z`);
  // Date.parse rolls "02-30" into March; the text must name the day it means.
  return Number.isNaN(ms) || new Date(ms).toISOString().slice(0, 19) !== match[1] ? null : ms;
}

const utc = z.string().check(z.refine((text) => utcTime(text) !== null));
const SWITCH_ID = /^[a-z0-9]+(?:[.-][a-z0-9]+)*$/;
const SEMVER =
  /^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(?:-[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?(?:\+[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?$/;

const message = z
  .object({
    id: z.string().check(z.maxLength(64), z.regex(/^[a-z0-9]+(?:-[a-z0-9]+)*$/)),
    severity: z.enum(["info", "warning"]),
    title: z.string().check(z.minLength(1), z.maxLength(80)),
    body: z.string().check(z.minLength(1), z.maxLength(500)),
    link: z._default(
      z.nullable(
        z.object({
          label: z.string().check(z.minLength(1), z.maxLength(40)),
          path: z.string().check(z.maxLength(200), z.regex(/^\/[a-z0-9][a-z0-9/_-]*$/)),
        }),
      ),
      null,
    ),
    showFrom: z._default(z.nullable(utc), null),
    showUntil: z._default(z.nullable(utc), null),
  })
  .check(z.refine((m) => m.showFrom === null || m.showUntil === null || utcTime(m.showUntil)! > utcTime(m.showFrom)!));

export type RemoteMessage = z.infer<typeof message>;

const flagsSchema = z
  .object({
    flags: z
      .record(z.string().check(z.maxLength(64), z.regex(SWITCH_ID)), z.boolean())
      .check(z.refine((map) => Object.keys(map).length <= 200)),
    messages: z.array(message).check(
      z.maxLength(20),
      z.refine((list) => new Set(list.map((m) => m.id)).size === list.length),
    ),
    maintenance: z
      .object({ active: z.boolean(), message: z.string().check(z.maxLength(500)) })
      .check(z.refine((m) => !m.active || m.message.trim() !== "")),
    minimumVersion: z.nullable(z.string().check(z.maxLength(64), z.regex(SEMVER))),
    ...GROUPS,
  })
  .check(
    z.refine((f) => f.share.testerLinkDays.default <= f.share.testerLinkDays.max),
    z.refine((f) => reportBudget(f.support.appReports) <= MAX_REPORT_BYTES),
  );

/** The most bytes one support report may take. */
export const MAX_REPORT_BYTES = 8_388_608;

/** The largest report the `support.appReports` limits allow, with its envelope. */
export function reportBudget(limits: {
  readonly maxChartBytes: number;
  readonly maxScreenshotBytes: number;
  readonly maxLogBytes: number;
  readonly maxMessageChars: number;
}): number {
  return (
    Math.ceil(limits.maxChartBytes / 3) * 4 +
    Math.ceil(limits.maxScreenshotBytes / 3) * 4 +
    2 * limits.maxLogBytes +
    4 * limits.maxMessageChars +
    480 +
    16_384
  );
}

export const remoteConfigSchema = z.object({
  v: z.literal(1),
  serial: z.int().check(z.minimum(0)),
  issuedAt: utc,
  flags: flagsSchema,
});

export type RemoteConfig = z.infer<typeof remoteConfigSchema>;
export type RemoteFlags = RemoteConfig["flags"];

/** The settings used when no document verifies: the group defaults, with voice commands and the finished-look redesign on. */
export const BUILT_IN_CONFIG: RemoteConfig = (() => {
  const parsed = remoteConfigSchema.parse({
    v: 1,
    serial: 0,
    issuedAt: "2026-09-19T00:00:00.000Z",
    flags: {
      flags: Object.fromEntries(
        [
          "colorways",
          "gradients",
          "object-effects",
          "pattern-maker",
          "pattern-maker.home-card",
          "pattern-maker.side-list",
        ].map((id) => [id, true]),
      ),
      messages: [],
      maintenance: { active: false, message: "" },
      minimumVersion: null,
    },
  });
  return {
    ...parsed,
    flags: {
      ...parsed.flags,
      voiceCommands: { ...parsed.flags.voiceCommands, enabled: true },
      finishedLook: { ...parsed.flags.finishedLook, redesign: true },
    },
  };
})();
