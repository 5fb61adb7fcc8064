import type * as z from "zod/mini";
import type { ApiGroup, ServiceResponse } from "../../base/services/types";
import type { ShareSnapshot } from "../snapshot/build";
import { shareFailed, shareOk, shareProblemFor, type ShareResult } from "./problems";
import { shareReplies, type TesterNote } from "./records";

/** The share routes below the service's base address; ids are the service's own, URI-encoded. */
export const ShareRoutes = {
  patterns: "/api/v1/share/patterns",
  pattern: (id: string) => `/api/v1/share/patterns/${encodeURIComponent(id)}`,
  end: (id: string) => `/api/v1/share/patterns/${encodeURIComponent(id)}/end`,
  links: (id: string) => `/api/v1/share/patterns/${encodeURIComponent(id)}/links`,
  revoke: (linkId: string) => `/api/v1/share/links/${encodeURIComponent(linkId)}/revoke`,
  notes: (id: string, since: string | null) =>
    `/api/v1/share/patterns/${encodeURIComponent(id)}/notes${since ? `?since=${encodeURIComponent(since)}` : ""}`,
  note: (noteId: string) => `/api/v1/share/notes/${encodeURIComponent(noteId)}`,
  progress: (id: string) => `/api/v1/share/patterns/${encodeURIComponent(id)}/progress`,
  shared: "/api/v1/shared",
} as const;

export interface PutBody {
  readonly clientPatternId: string;
  readonly purpose: "test" | "follow";
  readonly snapshot: ShareSnapshot;
}

export interface NewLinkBody {
  readonly label?: string;
  readonly days?: number;
}

export interface NoteChange {
  readonly status?: TesterNote["status"];
  readonly reply?: string;
}

export interface ProgressBody {
  readonly rev?: number;
  readonly marks: readonly (readonly [number, number])[];
  readonly current?: { readonly index: number | null; readonly at: number };
}

/** The channel's own refusal of a body over its limit (the native request rules). */
const BODY_TOO_LARGE = "request body is too large";

/** A body that does not parse counts as null. */
function parsed(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

/**
 * The share routes over the service channel. The bearer is asked for before
 * every call, and a call without one sends nothing. Replies are checked
 * whole against their records; every failure comes back as a problem.
 */
export class ShareApiClient {
  constructor(
    private readonly api: ApiGroup,
    private readonly bearer: () => string | null,
  ) {}

  put(body: PutBody) {
    return this.call("POST", ShareRoutes.patterns, body, shareReplies.put);
  }
  detail(id: string) {
    return this.call("GET", ShareRoutes.pattern(id), undefined, shareReplies.detail);
  }
  end(id: string) {
    return this.call("POST", ShareRoutes.end(id), {}, shareReplies.end);
  }
  createLink(id: string, body: NewLinkBody) {
    return this.call("POST", ShareRoutes.links(id), body, shareReplies.createLink);
  }
  revoke(linkId: string) {
    return this.call("POST", ShareRoutes.revoke(linkId), {}, shareReplies.revoke);
  }
  notes(id: string, since: string | null) {
    return this.call("GET", ShareRoutes.notes(id, since), undefined, shareReplies.notes);
  }
  updateNote(noteId: string, body: NoteChange) {
    return this.call("POST", ShareRoutes.note(noteId), body, shareReplies.updateNote);
  }
  progress(id: string) {
    return this.call("GET", ShareRoutes.progress(id), undefined, shareReplies.progress);
  }
  pushProgress(id: string, body: ProgressBody) {
    return this.call("POST", ShareRoutes.progress(id), body, shareReplies.pushProgress);
  }

  private async call<T>(
    method: "GET" | "POST",
    path: string,
    body: object | undefined,
    reply: z.ZodMiniType<T>,
  ): Promise<ShareResult<T>> {
    const token = this.bearer();
    if (!token) return shareFailed("signin");
    let response: ServiceResponse;
    try {
      response = await this.api.request({
        method,
        path,
        bearer: token,
        body: body === undefined ? undefined : JSON.stringify(body),
      });
    } catch (error) {
      // A snapshot over the channel's limit is the chart's size, not the connection.
      return shareFailed(error instanceof Error && error.message === BODY_TOO_LARGE ? "tooLarge" : "offline");
    }
    const value = parsed(response.body);
    if (response.status < 200 || response.status > 299) return shareFailed(shareProblemFor(response.status, value));
    const fit = reply.safeParse(value);
    return fit.success ? shareOk(fit.data) : shareFailed("server");
  }
}
