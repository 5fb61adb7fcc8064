export { ServiceCallClient } from "./call-client";
export type { ConfigValue, ServiceCallOptions, ServiceFailure, ServiceResult } from "./call-client";
export type { AccountError, AccountErrorCode, ServiceErrorBody } from "./failures";
export { MAX_CONFIG_CHARS, replies, ROUTES } from "./routes";
export type { SessionReply, SignInReply, VerifyEmailReply } from "./routes";
