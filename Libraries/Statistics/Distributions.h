// Normal, Student's t and chi-squared distribution functions.
#ifndef STATISTICS_DISTRIBUTIONS_H
#define STATISTICS_DISTRIBUTIONS_H

double stats_d_normal_cdf(double x);
double stats_d_normal_inverse_cdf(double p);
double stats_d_t_cdf(double t, double df);
double stats_d_t_inverse(double p, double df);
double stats_dbetin(double p, double a, double b);
double stats_d_chi_squared_cdf(double chi2, double df);
// The complement of stats_d_chi_squared_cdf, P(X > chi2), from the same
// formulas but formed directly, so that a small upper tail keeps its
// relative precision (1 - the distribution function keeps only its
// absolute one): its asymptotic series as it stands, the power series'
// complement by the continued fraction of the incomplete gamma function
// beyond the mean, the normal tail of the Wilson-Hilferty form; all
// continue past the points where the distribution function gives 1. df
// must be at least 0.5; no error is posted.
double l_chi_squared_upper_tail(double chi2, double df);
// ln P(X <= chi2) for df at most 65 from the distribution function's power
// series, also below chi2 = 1e-12 (and, for df above 25, below 2), where
// the distribution function itself gives 0. chi2 must be positive.
double l_chi_squared_log_series(double chi2, double df);
// The smallest probability above 0 that stats_d_chi_squared_cdf takes at
// df degrees of freedom above 65 (below it the function jumps from 0); 0
// for df up to 65, where the power series reaches any probability.
double l_chi_squared_reach(double df);

#endif
