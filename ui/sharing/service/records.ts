import * as z from "zod/mini";
import { SERVICE_ORIGIN } from "../../base/service-origin";

/** A tester's link token: the only secret part of a link URL. */
export const LINK_TOKEN = /^vqs1_[A-Za-z0-9_-]{43}$/;

/** Control, invisible format and direction characters: a link shown, copied or drawn as a code must read as it goes. */
const HIDDEN_CHARACTERS = /[\u0000-\u001f\u007f-\u009f\u00ad\u061c\u200b-\u200f\u2028-\u202e\u2060-\u2069\ufeff]/;
const SERVICE_HOST = SERVICE_ORIGIN.replace(/^https?:\/\//, "")
  .replace(/[/:].*$/, "")
  .toLowerCase();

/**
 * Whether a link the service handed back may be kept, shown and copied: an https address on the service's
 * own host, with no port, user name or password, and nothing hidden in it. Anything else (another scheme,
 * another host, a direction override) is refused, so a reply cannot plant a link that goes elsewhere.
 */
export function isShareLinkUrl(url: string): boolean {
  if (url.length > 2048 || HIDDEN_CHARACTERS.test(url)) return false;
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return false;
  }
  return (
    parsed.protocol === "https:" &&
    parsed.hostname.toLowerCase() === SERVICE_HOST &&
    !parsed.port &&
    !parsed.username &&
    !parsed.password
  );
}

/** The chart ids that may be shared: the key of their record and the id the service is told. */
export const SHARE_ID = /^[A-Za-z0-9_-]{1,64}$/;

/** The chart's share id, or null when its id cannot be shared. */
export const shareIdFor = (patternId: string): string | null => (SHARE_ID.test(patternId) ? patternId : null);

const time = z.string().check(z.maxLength(40));
const count = z.int().check(z.minimum(0));
const uuid = z.uuid();
const purpose = z.enum(["test", "follow"]);

export const sharedPatternSchema = z.object({
  id: uuid,
  purpose,
  clientPatternId: z.string().check(z.regex(SHARE_ID)),
  title: z.string().check(z.maxLength(120)),
  version: count,
  status: z.enum(["active", "suspended", "ended"]),
  openNotes: count,
  updatedAt: time,
});

export const shareLinkSchema = z.object({
  id: uuid,
  purpose,
  label: z.nullable(z.string().check(z.maxLength(200))),
  expiresAt: z.nullable(time),
  revokedAt: z.nullable(time),
  firstUsedAt: z.nullable(time),
  lastUsedAt: z.nullable(time),
  createdAt: time,
});

const cell = z.tuple([count, count]);

export const testerNoteSchema = z.object({
  id: uuid,
  linkId: uuid,
  linkLabel: z.nullable(z.string().check(z.maxLength(200))),
  version: count,
  rowIndex: z.nullable(count),
  rowN: z.nullable(count),
  rowHash: z.nullable(z.string().check(z.regex(/^[0-9a-f]{8}$/))),
  cell: z.nullable(cell),
  kind: z.nullable(z.enum(["stitch_count", "color", "unclear", "typo", "other"])),
  body: z.string().check(z.maxLength(10_000)),
  testerName: z.nullable(z.string().check(z.maxLength(200))),
  status: z.enum(["open", "resolved"]),
  replies: z.array(z.object({ body: z.string().check(z.maxLength(10_000)), at: time })).check(z.maxLength(1_000)),
  createdAt: time,
  updatedAt: time,
});

export const shareProgressSchema = z.object({
  unit: z.enum(["rows", "diagonals"]),
  total: count,
  marks: z.array(z.tuple([count, z.int()])).check(z.maxLength(20_000)),
  current: z.nullable(count),
  currentAt: count,
  rev: count,
});

export type SharedPattern = z.infer<typeof sharedPatternSchema>;
export type ShareLink = z.infer<typeof shareLinkSchema>;
export type TesterNote = z.infer<typeof testerNoteSchema>;
export type ShareProgress = z.infer<typeof shareProgressSchema>;

const done = z.object({ ok: z.literal(true) });
const progressReply = z.object({ progress: shareProgressSchema, version: count });

/** The reply of each share route; members a record does not name are dropped. */
export const shareReplies = {
  put: z.object({ pattern: sharedPatternSchema, changedRows: z.array(count) }),
  detail: z.object({ pattern: sharedPatternSchema, links: z.array(shareLinkSchema) }),
  end: done,
  createLink: z.object({
    link: shareLinkSchema,
    token: z.string().check(z.regex(LINK_TOKEN)),
    url: z.string().check(z.refine(isShareLinkUrl)),
  }),
  revoke: done,
  notes: z.object({ notes: z.array(testerNoteSchema), serverTime: time }),
  updateNote: z.object({ note: testerNoteSchema }),
  progress: progressReply,
  pushProgress: progressReply,
};

export type NewLinkReply = z.infer<typeof shareReplies.createLink>;
