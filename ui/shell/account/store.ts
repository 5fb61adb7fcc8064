import type { AccountKeyringGroup } from "../../base/services/types";
import type { AccountErrorCode, ServiceCallClient, ServiceResult } from "../service-calls";

export interface AccountProfile {
  readonly id: string;
  readonly email: string;
}

export interface AccountSnapshot {
  /** Non-null exactly while an account is signed in. */
  readonly profile: AccountProfile | null;
  /**
   * Where the signed-in account's token is kept: the desktop keyring, which
   * outlives the run, or memory alone when no keyring answered.
   */
  readonly tokenKept: "keyring" | "memory";
}

/** How one step of signing in went. */
export type AccountStep =
  | { readonly kind: "signedIn" }
  | { readonly kind: "needsCode" }
  | { readonly kind: "sent" }
  | { readonly kind: "offline" }
  | { readonly kind: "badResponse" }
  | { readonly kind: "refused"; readonly code: AccountErrorCode; readonly retryAfterSeconds: number | null };

type Failure = Exclude<ServiceResult<never>, { ok: true }>;

function stepOf(failure: Failure): AccountStep {
  switch (failure.kind) {
    case "offline":
    case "badResponse":
      return { kind: failure.kind };
    case "account":
      return { kind: "refused", code: failure.error.code, retryAfterSeconds: failure.retryAfterSeconds };
    case "api":
      return { kind: "refused", code: "unknown", retryAfterSeconds: failure.retryAfterSeconds };
  }
}

/**
 * The signed-in account and its access token. The token is kept in the
 * desktop keyring, so a later run signs in again with it; with no keyring it
 * lives in memory for this run only. It is never written to the settings,
 * the log or a report. A token counts once the session route, asked with it
 * as the bearer, says the account is signed in.
 */
export class AccountStore {
  private token: string | null = null;
  private snapshot: AccountSnapshot = { profile: null, tokenKept: "memory" };
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly calls: ServiceCallClient,
    private readonly keyring: AccountKeyringGroup | null,
  ) {}

  /**
   * Signs in again with the token the keyring kept, if the session route
   * still accepts it; a token it refuses (not signed in, 401 or 403) is
   * cleared. Without the service, or when it fails otherwise, nobody is
   * signed in and the token stays for the next run.
   */
  async restore(): Promise<void> {
    const kept = await this.keyring?.get().catch(() => null);
    if (!kept) return;
    const session = await this.calls.accountSession(kept);
    if (!session.ok) {
      if (session.kind === "account" && session.error.code === "invalid_credentials") await this.forget();
      return;
    }
    const account = session.value.signedIn ? session.value.account : null;
    if (!account) return this.forget();
    // Someone who signed in meanwhile keeps that account.
    if (this.token !== null) return;
    this.token = kept;
    this.set({ profile: { id: account.id, email: account.email }, tokenKept: "keyring" });
  }

  accessToken(): string | null {
    return this.token;
  }

  getSnapshot(): AccountSnapshot {
    return this.snapshot;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  async signIn(email: string, password: string): Promise<AccountStep> {
    const reply = await this.calls.signIn({ email, password });
    if (!reply.ok) return stepOf(reply);
    if (reply.value.needsVerification) return { kind: "needsCode" };
    return this.begin(reply.value.token);
  }

  async signUp(email: string, password: string): Promise<AccountStep> {
    const reply = await this.calls.signUp({ email, password });
    if (!reply.ok) return stepOf(reply);
    return reply.value.ok ? { kind: "needsCode" } : { kind: "refused", code: "unknown", retryAfterSeconds: null };
  }

  async verify(email: string, code: string): Promise<AccountStep> {
    const reply = await this.calls.verifyEmail({ email, code });
    if (!reply.ok) return stepOf(reply);
    return this.begin(reply.value.token);
  }

  async resendCode(email: string): Promise<AccountStep> {
    const reply = await this.calls.resendCode({ email });
    return reply.ok ? { kind: "sent" } : stepOf(reply);
  }

  async requestPasswordReset(email: string): Promise<AccountStep> {
    const reply = await this.calls.requestPasswordReset({ email });
    return reply.ok ? { kind: "sent" } : stepOf(reply);
  }

  /** Signed out at once; the keyring's copy is removed after. */
  async signOut(): Promise<void> {
    this.token = null;
    this.set({ profile: null, tokenKept: "memory" });
    await this.forget();
  }

  private async begin(token: string | undefined): Promise<AccountStep> {
    if (token === undefined) return { kind: "badResponse" };
    const session = await this.calls.accountSession(token);
    if (!session.ok) return stepOf(session);
    const account = session.value.account;
    if (!session.value.signedIn || !account) return { kind: "refused", code: "unknown", retryAfterSeconds: null };
    const kept = await this.keep(token);
    this.token = token;
    this.set({ profile: { id: account.id, email: account.email }, tokenKept: kept ? "keyring" : "memory" });
    return { kind: "signedIn" };
  }

  private async forget(): Promise<void> {
    await this.keyring?.clear().catch(() => undefined);
  }

  private async keep(token: string): Promise<boolean> {
    if (!this.keyring) return false;
    try {
      await this.keyring.set(token);
      return true;
    } catch {
      return false;
    }
  }

  private set(snapshot: AccountSnapshot) {
    this.snapshot = snapshot;
    for (const listener of this.listeners) listener();
  }
}
