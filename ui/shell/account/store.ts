import type { AccountErrorCode, ServiceCallClient, ServiceResult } from "../service-calls";

export interface AccountProfile {
  readonly id: string;
  readonly email: string;
}

export interface AccountSnapshot {
  /** Non-null exactly while an account is signed in. */
  readonly profile: AccountProfile | null;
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
 * The signed-in account and its access token. The token lives in memory for
 * this run only: it is never written to the settings, the log or a report.
 * A token counts once the session route, asked with it as the bearer, says
 * the account is signed in.
 */
export class AccountStore {
  private token: string | null = null;
  private snapshot: AccountSnapshot = { profile: null };
  private readonly listeners = new Set<() => void>();

  constructor(private readonly calls: ServiceCallClient) {}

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

  signOut(): void {
    this.token = null;
    this.set({ profile: null });
  }

  private async begin(token: string | undefined): Promise<AccountStep> {
    if (token === undefined) return { kind: "badResponse" };
    const session = await this.calls.accountSession(token);
    if (!session.ok) return stepOf(session);
    const account = session.value.account;
    if (!session.value.signedIn || !account) return { kind: "refused", code: "unknown", retryAfterSeconds: null };
    this.token = token;
    this.set({ profile: { id: account.id, email: account.email } });
    return { kind: "signedIn" };
  }

  private set(snapshot: AccountSnapshot) {
    this.snapshot = snapshot;
    for (const listener of this.listeners) listener();
  }
}
