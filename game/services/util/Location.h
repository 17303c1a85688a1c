#pragma once
// Where the player is, by IP, from a web location service. The address, the access key and the
// coordinate type are settings; the key is sent in the query and never logged.
#include <string>

class Location {
public:
    struct Settings {
        std::string serviceUrl;            // the service's base address, e.g. "https://host"
        std::string accessKey;             // "ak"
        std::string coordType = "bd09ll";  // "coor"
    };
    struct LocationInfo {
        struct AddressDetail {
            std::string city;
            int city_code = 0;
            std::string district, province, street, street_number;
        };
        struct Point {
            std::string x, y;
        };
        struct Content {
            std::string address;
            AddressDetail address_detail;
            Point point;
        };
        std::string address;
        Content content;
        int status = 0;
    };

    static Settings settings;
    static LocationInfo info;

    // Asks the service; `info` holds the answer a few frames later.
    static void GetLocationInfo();
    // The request address, query included (never log it whole).
    static std::string requestUrl();
    static bool Parse(const std::string& text, LocationInfo& out);
};
