// The stand-in maker service's share desk: the designer's share routes
// under /api/v1/share/ (with the account's bearer) and the tester routes
// under /api/v1/shared (with a link token as bearer), over shared patterns,
// links and notes kept in memory. Bodies are checked by share_rules.mjs and
// refused with the codes the real service answers.
import { randomBytes, randomUUID } from "node:crypto";
import { emptyProgress, mergeProgress, progressAfterUpdate, progressProblem, progressTotal } from "./share_progress.mjs";
import { linkProblem, noteChangeProblem, putProblem } from "./share_rules.mjs";

const json = (status, body) => ({ status, headers: { "content-type": "application/json" }, body: JSON.stringify(body) });
const refuse = (status, code, message) => json(status, { code, message });
const DAY_MS = 86_400_000;
const MAX_SNAPSHOT_BYTES = 450_000;
const MAX_LINKS = 30;

function parsed(bytes) {
  try {
    return JSON.parse(bytes.toString("utf8"));
  } catch {
    return undefined;
  }
}

/** The row hash both sides compute: FNV-1a over the UTF-16 units of total, U+0000 and text. */
export function rowHash(row) {
  const text = `${row.total}\u0000${row.text}`;
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 16777619) >>> 0;
  return hash.toString(16).padStart(8, "0");
}

const rowKey = (row) => (row ? `${rowHash(row)} ${row.note ?? ""}` : "");

export class ShareDesk {
  #patterns = new Map();
  #links = new Map();
  #origin = "";
  /** When set, every share route answers this code (sharing switched off on the service). */
  off = false;

  /** The base of link URLs: the service's own address. */
  setOrigin(origin) {
    this.#origin = origin;
  }

  /** What the desk holds, for tests: patterns with their links (tokens left out), notes and progress. */
  state() {
    return [...this.#patterns.values()].map((p) => ({
      pattern: p.pattern,
      links: p.links.map((id) => this.#links.get(id).link),
      notes: p.notes,
      progress: p.progress,
      snapshot: p.versions.at(-1),
    }));
  }

  /** The answer to a share or tester route, or undefined for any other route. */
  answer(method, url, headers, bytes, account) {
    const { pathname, searchParams } = new URL(url, "https://stand-in");
    if (pathname.startsWith("/api/v1/shared")) return this.#tester(method, pathname, headers, bytes);
    if (!pathname.startsWith("/api/v1/share/")) return undefined;
    if (!account) return refuse(401, "unauthorized", "Sign in to share patterns.");
    if (this.off) return refuse(403, "sharing_off", "Sharing is off.");
    const body = method === "POST" ? parsed(bytes) : null;
    if (body === undefined) return refuse(400, "bad_request", "The body is not JSON.");
    const parts = pathname.slice("/api/v1/share/".length).split("/");
    const route = `${method} ${parts[0]}${parts.length > 2 ? `/${parts[2]}` : parts.length > 1 ? "/:id" : ""}`;
    const owned = (id) => {
      const shared = this.#patterns.get(id);
      return shared && shared.owner === account.id && shared.pattern.status !== "ended" ? shared : undefined;
    };
    switch (route) {
      case "POST patterns":
        return this.#put(account, body, bytes.length);
      case "GET patterns":
        return json(200, { patterns: [...this.#patterns.values()].filter((p) => p.owner === account.id).map((p) => p.pattern) });
      case "GET patterns/:id": {
        const shared = owned(parts[1]);
        if (!shared) return refuse(404, "not_found", "No such shared pattern.");
        return json(200, { pattern: shared.pattern, links: shared.links.map((id) => this.#links.get(id).link) });
      }
      case "POST patterns/end": {
        const shared = owned(parts[1]);
        if (!shared) return refuse(404, "not_found", "No such shared pattern.");
        shared.pattern = { ...shared.pattern, status: "ended", updatedAt: new Date().toISOString() };
        return json(200, { ok: true });
      }
      case "POST patterns/links":
        return this.#newLink(owned(parts[1]), body);
      case "POST links/revoke": {
        const held = this.#links.get(parts[1]);
        if (!held || !owned(held.patternId)) return refuse(404, "not_found", "No such link.");
        held.link = { ...held.link, revokedAt: held.link.revokedAt ?? new Date().toISOString() };
        return json(200, { ok: true });
      }
      case "GET patterns/notes": {
        const shared = owned(parts[1]);
        if (!shared) return refuse(404, "not_found", "No such shared pattern.");
        const since = searchParams.get("since");
        const serverTime = new Date().toISOString();
        return json(200, { notes: shared.notes.filter((n) => since === null || n.updatedAt >= since), serverTime });
      }
      case "POST notes/:id":
        return this.#changeNote(account, parts[1], body);
      case "GET patterns/progress":
      case "POST patterns/progress":
        return this.#progress(owned(parts[1]), body);
      default:
        return refuse(404, "not_found", "No such route.");
    }
  }

  #put(account, body, size) {
    if (size > MAX_SNAPSHOT_BYTES) return refuse(413, "too_large", "The snapshot is too large.");
    const problem = putProblem(body);
    if (problem) return refuse(400, "bad_request", problem);
    const { clientPatternId, purpose, snapshot } = body;
    const now = new Date().toISOString();
    const existing = [...this.#patterns.values()].find(
      (p) => p.owner === account.id && p.pattern.clientPatternId === clientPatternId && p.pattern.purpose === purpose && p.pattern.status === "active",
    );
    if (existing) {
      const before = existing.versions.at(-1).rows;
      const changedRows = snapshot.rows.flatMap((row, i) => (rowKey(row) === rowKey(before[i]) ? [] : [i]));
      existing.versions.push(snapshot);
      existing.pattern = { ...existing.pattern, title: snapshot.title, version: existing.versions.length, updatedAt: now };
      if (purpose === "follow") return json(200, { pattern: existing.pattern, changedRows: this.#followUpdate(existing, snapshot, changedRows) });
      return json(200, { pattern: existing.pattern, changedRows });
    }
    const pattern = { id: randomUUID(), purpose, clientPatternId, title: snapshot.title, version: 1, status: "active", openNotes: 0, updatedAt: now };
    const progress = emptyProgress(snapshot.unit, progressTotal(snapshot));
    this.#patterns.set(pattern.id, { owner: account.id, pattern, versions: [snapshot], links: [], notes: [], progress });
    return json(201, { pattern, changedRows: snapshot.rows.map((_, i) => i) });
  }

  /** The designer's progress route: GET reads it, POST merges the body's marks first. */
  #progress(shared, body) {
    if (!shared) return refuse(404, "not_found", "No such shared pattern.");
    if (body !== null) {
      const problem = progressProblem(body);
      if (problem) return refuse(400, "bad_request", problem);
      shared.progress = mergeProgress(shared.progress, body);
    }
    return json(200, { progress: shared.progress, version: shared.pattern.version });
  }

  /** A followed chart's new version clears the done rows it changed; answers those rows. */
  #followUpdate(shared, snapshot, changedRows) {
    const { progress, cleared } = progressAfterUpdate(shared.progress, snapshot, changedRows, Date.now());
    shared.progress = progress;
    return cleared;
  }

  /** The phone's progress route (a follow link's page): GET reads, POST marks rows and the current row. */
  #phoneProgress(method, shared, bytes) {
    if (method === "GET") return json(200, { progress: shared.progress, version: shared.versions.length });
    const body = parsed(bytes);
    const problem = progressProblem(body);
    if (problem) return refuse(400, "bad_request", problem);
    shared.progress = mergeProgress(shared.progress, body);
    return json(200, { progress: shared.progress, version: shared.versions.length });
  }

  #newLink(shared, body) {
    if (!shared) return refuse(404, "not_found", "No such shared pattern.");
    const problem = linkProblem(body);
    if (problem) return refuse(400, "bad_request", problem);
    if (shared.links.length >= MAX_LINKS) return refuse(409, "cap", "This pattern has the most links.");
    const now = Date.now();
    const token = `vqs1_${randomBytes(32).toString("base64url").slice(0, 43)}`;
    const link = {
      id: randomUUID(),
      purpose: shared.pattern.purpose,
      label: body.label?.trim() ?? null,
      expiresAt: new Date(now + (body.days ?? 60) * DAY_MS).toISOString(),
      revokedAt: null,
      firstUsedAt: null,
      lastUsedAt: null,
      createdAt: new Date(now).toISOString(),
    };
    this.#links.set(link.id, { link, token, patternId: shared.pattern.id });
    shared.links.push(link.id);
    return json(201, { link, token, url: `${this.#origin}/s/${token}` });
  }

  #changeNote(account, noteId, body) {
    const problem = noteChangeProblem(body);
    if (problem) return refuse(400, "bad_request", problem);
    for (const shared of this.#patterns.values()) {
      const at = shared.notes.findIndex((n) => n.id === noteId);
      if (at < 0 || shared.owner !== account.id) continue;
      const now = new Date().toISOString();
      const note = shared.notes[at];
      const replies = body.reply === undefined ? note.replies : [...note.replies, { body: body.reply.trim(), at: now }];
      shared.notes[at] = { ...note, status: body.status ?? note.status, replies, updatedAt: now };
      return json(200, { note: shared.notes[at] });
    }
    return refuse(404, "not_found", "No such note.");
  }

  /** The tester routes: the link token is the bearer; a revoked, expired or ended link is unavailable. */
  #tester(method, pathname, headers, bytes) {
    const token = /^Bearer (.+)$/.exec(headers.authorization ?? "")?.[1];
    const held = [...this.#links.values()].find((h) => h.token === token);
    const shared = held && this.#patterns.get(held.patternId);
    const now = new Date();
    if (!held || !shared || held.link.revokedAt || shared.pattern.status !== "active" || held.link.expiresAt < now.toISOString()) {
      return refuse(410, "link_unavailable", "This link no longer works.");
    }
    held.link = { ...held.link, firstUsedAt: held.link.firstUsedAt ?? now.toISOString(), lastUsedAt: now.toISOString() };
    if (method === "GET" && pathname === "/api/v1/shared") {
      const snapshot = shared.versions.at(-1);
      return json(200, { mode: shared.pattern.purpose, version: shared.versions.length, snapshot, syncSeconds: 30, expiresAt: held.link.expiresAt });
    }
    if (pathname === "/api/v1/shared/progress" && (method === "GET" || method === "POST")) {
      return this.#phoneProgress(method, shared, bytes);
    }
    if (method === "POST" && pathname === "/api/v1/shared/notes") {
      const body = parsed(bytes);
      const text = typeof body?.body === "string" ? body.body.trim() : "";
      if (text.length < 1 || text.length > 1000) return refuse(400, "bad_request", "body must be 1 to 1000 characters");
      const version = Number.isInteger(body.version) ? Math.min(Math.max(body.version, 1), shared.versions.length) : shared.versions.length;
      const row = Number.isInteger(body.rowIndex) ? shared.versions[version - 1].rows[body.rowIndex] : undefined;
      const cell = Array.isArray(body.cell) ? body.cell : null;
      if (!row && !cell) return refuse(400, "bad_request", "pin the note to a row or a stitch");
      const note = {
        id: randomUUID(),
        linkId: held.link.id,
        linkLabel: held.link.label,
        version,
        rowIndex: row ? body.rowIndex : null,
        rowN: row ? row.n : null,
        rowHash: row ? rowHash(row) : null,
        cell,
        kind: body.kind ?? null,
        body: text,
        testerName: typeof body.testerName === "string" ? body.testerName.trim().slice(0, 40) || null : null,
        status: "open",
        replies: [],
        createdAt: now.toISOString(),
        updatedAt: now.toISOString(),
      };
      shared.notes.push(note);
      shared.pattern = { ...shared.pattern, openNotes: shared.pattern.openNotes + 1 };
      return json(201, { ok: true, id: note.id });
    }
    return refuse(404, "not_found", "No such route.");
  }
}
