import * as z from "zod/mini";

/** The service paths the interface calls through `services.api`. */
export const ROUTES = {
  config: "/api/v1/config",
  signUp: "/api/v1/auth/sign-up",
  signIn: "/api/v1/auth/sign-in",
  verifyEmail: "/api/v1/auth/verify-email",
  resendCode: "/api/v1/auth/verify-email/resend",
  requestPasswordReset: "/api/v1/auth/password/reset",
  changePassword: "/api/v1/auth/password/change",
  session: "/api/v1/auth/session",
  supportReports: "/api/v1/support/reports",
  storeCatalogue: "/api/v2/store/catalogue",
  storeListing: "/api/v2/store/listings/",
} as const;

/** The most characters of the signed settings document. */
export const MAX_CONFIG_CHARS = 131_072;

const accountSchema = z.object({ id: z.uuid(), email: z.string().check(z.maxLength(320)), verified: z.boolean() });
const token = z.string().check(z.minLength(1), z.maxLength(2_048));

/** Replies of the account routes; members they do not name are dropped unless passed through. */
export const replies = {
  signUp: z.object({
    ok: z.boolean(),
    message: z.optional(z.string().check(z.maxLength(500))),
    verificationSent: z.optional(z.boolean()),
  }),
  signIn: z.object({
    ok: z.boolean(),
    token: z.optional(token),
    sessionStarted: z.optional(z.boolean()),
    needsVerification: z.optional(z.boolean()),
    account: z.optional(accountSchema),
  }),
  verifyEmail: z.object({
    ok: z.boolean(),
    token: z.optional(token),
    sessionStarted: z.optional(z.boolean()),
    hasPassword: z.optional(z.boolean()),
    passwordSet: z.optional(z.boolean()),
    passwordAlreadySet: z.optional(z.boolean()),
    account: z.optional(accountSchema),
  }),
  resendCode: z.looseObject({ ok: z.optional(z.boolean()) }),
  requestPasswordReset: z.looseObject({ ok: z.optional(z.boolean()) }),
  session: z.object({
    signedIn: z.boolean(),
    verified: z.optional(z.boolean()),
    account: z.optional(
      z.nullable(
        z.object({ id: z.uuid(), email: z.string().check(z.maxLength(320)), hasPassword: z.optional(z.boolean()) }),
      ),
    ),
  }),
};

export type SignInReply = z.infer<typeof replies.signIn>;
export type VerifyEmailReply = z.infer<typeof replies.verifyEmail>;
export type SessionReply = z.infer<typeof replies.session>;
