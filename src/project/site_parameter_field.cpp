/*
 * Maps each site parameter to the Site member that holds its value, so code can loop over the
 * parameters instead of naming the fields.
 */
#include "project/site_parameter_field.h"

namespace ruvola {

// Returns a pointer to member, not a value: the caller applies it to a site, as in
// site.*SiteParameterField(p), to read or write the field.
double Site::*SiteParameterField(SiteParameter parameter) {
    switch (parameter) {
        case SiteParameter::W:
            return &Site::distanceToParallelBoundary;
        case SiteParameter::B:
            return &Site::distanceToPerpendicularBoundary;
        case SiteParameter::T:
            return &Site::transmissivity;
        case SiteParameter::S:
            return &Site::specificYield;
        case SiteParameter::X:
            return &Site::distanceToStream;
        case SiteParameter::Sdf:
            return &Site::effectiveSdf;
        case SiteParameter::Lambda:
            return &Site::streambedConductance;
        case SiteParameter::KPrime:
            return &Site::aquitardConductivity;
        case SiteParameter::BPrime:
            return &Site::aquitardThickness;
        case SiteParameter::BDoublePrime:
            return &Site::streambedToAquitardBottom;
        case SiteParameter::Sigma:
            return &Site::aquitardSpecificYield;
        case SiteParameter::StreamWidth:
            return &Site::streamWidth;
    }
    // Reached only for a value that matches no case; it gives such a call a valid member to
    // return.
    return &Site::transmissivity;
}

}  // namespace ruvola
